// What stands on the table and what sounds at the single-key questions and the naturals.

#include <gtest/gtest.h>

#include "play/PlayTable.h"

namespace blackjack::testing {
namespace {

// Rigged cards and typed keys drive a PlayTable, and the tests then read the console cells and the
// list of started tones. A prompt is inspected by letting the key script run dry, which leaves the
// table as it stood at that wait, while finished rounds go through playRound. The end-of-hand test
// skips the deal, fills the state by hand and runs a single step. Cards and keys have to be queued
// before the game starts, because the helpers run straight through to their stopping point.
constexpr double promptTone = 3520;
constexpr double holeCardTone = 880;
constexpr double beepTone = 800;

// Plays until the game waits for a key the script does not have.
void playUntilTheKeysRunOut(PlayTable& t) {
  startUp(t.game);
  // The exception is the expected way out: it breaks off the wait with the prompt still drawn. A
  // run that got as far as gameOver would fail here.
  EXPECT_THROW(runUntil(t.game, Step::startRound, Step::gameOver), ScriptEnded);
}

bool blinksBrightWhite(const Cell& cell) {
  return cell.blink && cell.fg == 15 && cell.bg == 0;
}

struct PromptCase {
  const char* name;
  std::vector<int> cards;
  std::string keys;
  int row;  // of the "JOUEZ" prompt, column 16
};

TEST(PlayerPrompt, BlinksBesideTheLastCardOfTheHandInPlay) {
  // In the split case the kings part on P, the main hand gets the 7 and stands on 17 with Return,
  // and the second hand gets the 5. The script is then empty, so the game stops at the second
  // hand's prompt with 15.
  const PromptCase cases[] = {
      {"main hand", {spade(10), heart(8), diamond(10), club(9)}, "", 13},
      {"second hand of a split",
       {spade(10), heart(8), diamond(13), club(13), spade(7), club(5)},
       "P\r",
       21},
  };
  for (const PromptCase& c : cases) {
    SCOPED_TRACE(c.name);
    PlayTable t;
    t.bet(10, c.cards);
    t.input.type(c.keys);
    playUntilTheKeysRunOut(t);

    EXPECT_EQ(t.text(c.row, 16, 5), "JOUEZ");
    EXPECT_TRUE(blinksBrightWhite(t.cell(c.row, 16)));
    // The prompt is drawn in colour 15, so the pen has to be back at 7 or later text would come
    // out bright.
    EXPECT_EQ(t.game.console.foreground(), 7);
    if (c.row == 21) {
      EXPECT_EQ(t.text(13, 16, 5), "     ") << "the main hand's prompt stays";
      EXPECT_EQ(t.cell(21, 6).glyph, 'K') << "the split card shows as the second hand's first";
    }
  }
}

TEST(PlayerPrompt, ReturnAndTheDigitZeroAreTheSameAnswer) {
  for (const Key stand : {keys::returnKey, keys::character('0')}) {
    SCOPED_TRACE(static_cast<int>(stand.code));
    PlayTable t;
    t.bet(10, {spade(10), heart(7), diamond(10), club(8)});  // 18 against the dealer's 17
    t.input.type(stand);
    t.playRound();
    EXPECT_EQ(t.state().action, Action::stand);
    EXPECT_FLOAT_EQ(t.state().balance, 10);
    EXPECT_TRUE(t.input.empty());
  }
}

TEST(Insurance, AKeyWithoutACharacterIsNoYes) {
  PlayTable t;
  t.bet(10, {heart(1), spade(9), diamond(10), club(8)});  // 18 against the dealer's soft 20
  // The up key is itself the refusal, which leaves Return to stand. Counted as a yes, it would
  // lose another 5 on the insurance and end at -15.
  t.input.type(keys::up);
  t.input.type("\r");
  t.playRound();
  EXPECT_FLOAT_EQ(t.state().balance, -10);
}

TEST(Insurance, AsksWithABlinkingQuestionMarkAfterTheTone) {
  PlayTable t;
  t.bet(10, {heart(1), spade(9), diamond(10), club(8)});
  playUntilTheKeysRunOut(t);

  EXPECT_EQ(t.text(9, 15, 11), "Assurance ?");
  EXPECT_FALSE(t.cell(9, 15).blink);
  // Eleven characters from column 15 put the question mark in column 25; it blinks, the words
  // before it do not.
  EXPECT_TRUE(blinksBrightWhite(t.cell(9, 25)));
  EXPECT_EQ(t.sounds(), (std::vector<double>{promptTone, holeCardTone, promptTone}));
}

TEST(Naturals, ShowTheBannerAndTurnTheHoleCard) {
  struct Case {
    const char* name;
    std::vector<int> cards;
    std::string banner;  // row 13, column 16
  };
  // The banner is split into separate literals because a hex escape takes in as many hex digits as
  // follow it, and the B of the word is one.
  const Case cases[] = {
      {"player natural",
       {spade(10), heart(7), spade(1), diamond(13)},
       "\xFE"
       "BLACKJACK"
       "\xFE"},
      {"dealer natural", {spade(10), heart(1), diamond(9), club(8)}, std::string(11, ' ')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayTable t;
    t.bet(10, c.cards);
    t.playRound();
    EXPECT_EQ(t.text(13, 16, 11), c.banner);
    // Columns 10 to 14 hold the dealer's second card, which must lie face up after either natural.
    for (int row = 2; row <= 8; ++row)
      EXPECT_EQ(t.text(row, 10, 5).find('\x0F'), std::string::npos) << "card back on row " << row;
  }
}

// The end of a hand shows that hand's total beside its last card, whatever the others hold.
TEST(EndOfHand, ShowsTheTotalOfTheHandPlayed) {
  struct Case {
    int handIndex, cardRow, cardCol, total;
    int numberRow;
    std::string number;  // from column cardCol + 7, its blank included
  };
  const Case cases[] = {
      {mainHand, 11, 14, 19, 14, " 19 "},
      {secondHand, 19, 8, 21, 22, " 21 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "hand " << c.handIndex << ", total " << c.total);
    PlayTable t;
    TableState& s = t.game.state;
    // The other hands get totals that differ from 19 and 21, so showing the wrong hand's total
    // cannot pass.
    s.handTotal = {17, 18, 20, 22};
    s.handTotal[static_cast<std::size_t>(c.handIndex)] = c.total;
    s.handIndex = c.handIndex;
    s.cardRow = c.cardRow;
    s.cardCol = c.cardCol;
    runStep(t.game, Step::endOfHand);
    const int col = c.cardCol + 7;
    EXPECT_EQ(t.text(c.cardRow, col - 1, 7), " Total ");
    EXPECT_EQ(t.text(c.numberRow, col, static_cast<int>(c.number.size()) + 1), c.number + " ");
    // The remark follows the same total: 19 gives 4 and 21 gives 1.
    EXPECT_EQ(s.remarkIndex, c.total % 5);
  }
}

struct SoundCase {
  const char* name;
  bool soundOff;  // F10 pressed before the first bet
  std::vector<int> cards;
  std::string keys;
  std::vector<double> sounds;
};

TEST(Sounds, ToneAtEveryPromptBeepOnAWrongKeyAndTheBell) {
  // With sound on, the tones are the bet prompt, the hole card, the play prompt, the beep for x
  // and the prompt again. F10 silences the prompts and the hole card but leaves the 800 Hz beep,
  // which also serves as the bell.
  const SoundCase cases[] = {
      {"wrong key, sound on",
       false,
       {spade(10), heart(8), diamond(10), club(9)},
       "x\r",
       {promptTone, holeCardTone, promptTone, beepTone, promptTone}},
      {"wrong key, sound off",
       true,
       {spade(10), heart(8), diamond(10), club(9)},
       "x\r",
       {beepTone}},
      {"dealer natural's bell, sound off",
       true,
       {spade(10), heart(1), diamond(9), club(8)},
       "",
       {beepTone}},
  };
  for (const SoundCase& c : cases) {
    SCOPED_TRACE(c.name);
    PlayTable t;
    if (c.soundOff) t.input.typeAt(Micros{0}, keys::f10);
    t.bet(10, c.cards);
    t.input.type(c.keys);
    t.playRound();
    EXPECT_EQ(t.sounds(), c.sounds);
  }
}

TEST(Sounds, PromptAfterAWrongKeyWaitsForTheBeepToEnd) {
  PlayTable t;
  t.bet(10, {spade(10), heart(8), diamond(10), club(9)});
  t.input.type("x\r");
  t.playRound();
  const auto& sounds = t.tones.sounds;
  // This has to abort the test rather than just report, since the next line indexes up to the
  // fifth sound.
  ASSERT_EQ(sounds.size(), 5u);
  EXPECT_GE(sounds[4].start, sounds[3].start + sounds[3].length);
}

}  // namespace
}  // namespace blackjack::testing
