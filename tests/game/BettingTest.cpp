/*
 * Drives the bet prompt with scripted keys and checks what it leaves in the state, on the console,
 * on the clock and in the random source. One list of typed lines serves both the number reader and
 * a single prompt, so the two are held to the same values. Further tests follow the loop that asks
 * again after a refusal, lines that overrun their field, and the balance line. Keys and expected
 * discards are set up before the call under test.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "cards/Deck.h"
#include "display/Table.h"
#include "game/Betting.h"
#include "game/NumberReader.h"
#include "support/TestTable.h"

namespace blackjack {
namespace {

using testing::TestTable;

constexpr Micros pauseLength{900'000};
constexpr float largest = std::numeric_limits<float>::max();
// The inside of the right panel, columns 54 to 79, between the frame's columns 53 and 80.
const std::string emptyPanelRow(26, ' ');

// A table at the bet prompt with cards out from earlier rounds and the tones off, so the only
// time that passes is a pause.
struct AtThePrompt : TestTable {
  AtThePrompt() : TestTable(GameOptions{pauseLength, {}}) {
    buildDeck(game.state);
    // Ten slots marked with round 2 while round 3 is running make a partly used pack, so a release
    // of the pack shows up as these marks going back to 0.
    for (int slot = 1; slot <= 10; ++slot)
      game.state.dealtInRound[slot] = 2;
    game.state.roundNumber = 3;
    game.state.soundOn = 0;
  }
  // Kept beside the table so that a helper can return both together.
  BetAnswer answer = BetAnswer::refused;
  bool packFull() const {
    for (int slot = 1; slot <= deckSize; ++slot) {
      if (game.state.dealtInRound[slot] != 0) return false;
    }
    return true;
  }
};

// A value above 500 is too high, zero or less is not serious, and a value between 0 and 1 is too
// cheap.
enum class Refusal { none, tooHigh, notSerious, tooCheap };

struct RefusalShown {
  int col;
  std::string text;
  bool pauses;
  bool releasesThePack;
};

// The refusals differ in more than their text: "SERIEUX ?" frees the pack without a pause, while
// the other two pause and leave the pack alone.
RefusalShown shownFor(Refusal refusal) {
  switch (refusal) {
    case Refusal::tooHigh:
      return {55, "Mise maximum : 500 ", true, false};
    case Refusal::notSerious:
      return {58, "SERIEUX ? ", false, true};
    case Refusal::tooCheap:
      return {58, "Moins cher", true, false};
    case Refusal::none:
      break;
  }
  // Column 54 gives offset 0 in the panel row, where replacing nothing with an empty text leaves
  // the row blank.
  return {54, "", false, false};
}

struct BetLine {
  std::string line;
  float value;  // as the number reader gives it
  BetAnswer answer;
  Refusal refusal;
};

// Reading stops at the first character that does not fit, so "1,5" is 1, while blanks are skipped,
// so "1 0" is 10. Hexadecimal values are signed 16-bit: "&HFFFF" is -1 and so not serious, and
// "&H12345" no longer fits and becomes the largest float. The end word must be the whole line, in
// one case throughout: "Fin" and "FIN " are read as numbers worth 0.
const BetLine betLines[] = {
    {"500", 500, BetAnswer::accepted, Refusal::none},
    {"500.01", 500.01f, BetAnswer::refused, Refusal::tooHigh},
    {"0", 0, BetAnswer::refused, Refusal::notSerious},
    {"-3", -3, BetAnswer::refused, Refusal::notSerious},
    {"abc", 0, BetAnswer::refused, Refusal::notSerious},
    {"", 0, BetAnswer::refused, Refusal::notSerious},
    {"0.5", 0.5f, BetAnswer::refused, Refusal::tooCheap},
    {"1,5", 1, BetAnswer::accepted, Refusal::none},
    {"1 0", 10, BetAnswer::accepted, Refusal::none},
    {"12xy", 12, BetAnswer::accepted, Refusal::none},
    {"1E2", 100, BetAnswer::accepted, Refusal::none},
    {"1D2", 100, BetAnswer::accepted, Refusal::none},
    {"&H10", 16, BetAnswer::accepted, Refusal::none},
    {"&HFFFF", -1, BetAnswer::refused, Refusal::notSerious},
    {"&O17", 15, BetAnswer::accepted, Refusal::none},
    {"&17", 15, BetAnswer::accepted, Refusal::none},
    {"  +7  ", 7, BetAnswer::accepted, Refusal::none},
    {"1e40", largest, BetAnswer::refused, Refusal::tooHigh},
    {"-1e40", -largest, BetAnswer::refused, Refusal::notSerious},
    {"&H12345", largest, BetAnswer::refused, Refusal::tooHigh},
    {"Fin", 0, BetAnswer::refused, Refusal::notSerious},
    {" FIN", 0, BetAnswer::refused, Refusal::notSerious},
    {"FIN ", 0, BetAnswer::refused, Refusal::notSerious},
    {"fin", 0, BetAnswer::endOfGame, Refusal::none},
    {"FIN", 0, BetAnswer::endOfGame, Refusal::none},
};

TEST(BetLine, NumberValue) {
  for (const auto& c : betLines)
    EXPECT_EQ(typedNumberValue(c.line), c.value) << '"' << c.line << '"';
}

TEST(BetLine, AnswerOfOnePrompt) {
  for (const auto& c : betLines) {
    SCOPED_TRACE('"' + c.line + '"');
    AtThePrompt t;
    // The hand and the bet start at values the prompt must replace, so a missing assignment cannot
    // pass unnoticed.
    t.game.state.handIndex = mainHand;
    t.game.state.bet = 77;
    t.input.type(c.line + "\r");

    EXPECT_EQ(askForBet(t.game), c.answer);

    const TableState& s = t.game.state;
    EXPECT_EQ(s.handIndex, dealerHand);
    // Even a refused value is stored as the bet; the end word alone leaves the old 77 in place.
    EXPECT_EQ(s.bet, c.answer == BetAnswer::endOfGame ? 77 : c.value);
    const RefusalShown shown = shownFor(c.refusal);
    std::string messageRow = emptyPanelRow;
    // Panel columns start at 54, so a message at column 58 begins at offset 4.
    messageRow.replace(static_cast<std::size_t>(shown.col - 54), shown.text.size(), shown.text);
    EXPECT_EQ(t.text(23, 54, 26), messageRow);
    // The clock starts at zero and the tones are off, so its reading is exactly the refusal's
    // pause.
    EXPECT_EQ(t.clock.now(), shown.pauses ? pauseLength : Micros{0});
    EXPECT_EQ(t.packFull(), shown.releasesThePack);
    EXPECT_EQ(s.dealtInRound[1], shown.releasesThePack ? 0 : 2);
    // The typed text stays beside "Mise", over the prompt's blanks.
    std::string prompt = "Mise          F          ";
    // Offset 7 from column 55 is column 62, where typing starts. The longest line in the list has
    // seven characters and ends at column 68, just short of the "F" at 69.
    prompt.replace(7, c.line.size(), c.line);
    EXPECT_EQ(t.text(22, 55, 25), prompt);
  }
}

TEST(BetLine, AcceptedBetStirsTheSourceAndSetsBothStakes) {
  struct Case {
    std::string line;
    float bet;
    int discards;
  };
  // Below 250 the number of draws is the whole part of the bet, so 12.5 draws 12. From 250 on it
  // is a tenth, rounded down: 499 draws 49.
  const Case cases[] = {
      {"1.9", 1.9f, 1}, {"12.5", 12.5f, 12}, {"249", 249, 249},
      {"250", 250, 25}, {"499", 499, 49},    {"500", 500, 50},
  };
  for (const auto& c : cases) {
    AtThePrompt t;
    t.input.type(c.line + "\r");
    t.random.discards(c.discards);
    EXPECT_EQ(promptBet(t.game), BetResult::accepted) << c.line;
    EXPECT_EQ(t.random.drawn, c.discards) << c.line;
    EXPECT_EQ(t.game.state.bet, c.bet) << c.line;
    EXPECT_EQ(t.game.state.stake[secondHand], c.bet) << c.line;
    EXPECT_EQ(t.game.state.stake[mainHand], c.bet) << c.line;
  }
}

TEST(BetLine, RefusalsPromptAgainInTheSameRound) {
  AtThePrompt t;
  // The bet of 100 is accepted against a balance of 15, so the balance does not limit it.
  t.game.state.balance = 15;
  t.game.console.placeCursor(5, 10);
  // A mark outside the panel, which must be gone once the bet has been accepted.
  t.game.console.printText("X");
  t.input.type("600\rabcdefghijk\r100\r");
  t.random.discards(100);

  EXPECT_EQ(promptBet(t.game), BetResult::accepted);

  EXPECT_EQ(t.game.state.roundNumber, 3);
  EXPECT_EQ(t.game.state.bet, 100);
  EXPECT_EQ(t.random.drawn, 100);
  EXPECT_EQ(t.input.waits, std::vector<Micros>{pauseLength});  // the "600" refusal's only
  EXPECT_TRUE(t.packFull());                                   // by the "abcdefghijk" refusal
  EXPECT_EQ(t.text(5, 10, 1), " ");
  EXPECT_EQ(t.text(21, 54, 26), " Vous avez +   15         ");
  // The eleven letters of the second answer ran over the "F", so finding it here shows that the
  // prompt was drawn afresh.
  EXPECT_EQ(t.text(22, 55, 25), "Mise   100    F          ");
  EXPECT_EQ(t.text(23, 54, 26), emptyPanelRow);
}

TEST(BetLine, FinAfterARefusalEndsTheGameUnstirred) {
  AtThePrompt t;
  t.input.type("0\rfin\r");
  EXPECT_EQ(promptBet(t.game), BetResult::endOfGame);
  EXPECT_EQ(t.random.drawn, 0);
  // Both lines must have been read to the end, with no key left over.
  EXPECT_TRUE(t.input.empty());
}

TEST(BetLine, PromptToneSoundsEachTimeTheBetIsAskedFor) {
  AtThePrompt t;
  t.game.state.soundOn = 1;
  // Two prompts give two sounds, so the refusal of the 0 adds none of its own.
  t.input.type("0\r5\r");
  t.random.discards(5);
  promptBet(t.game);
  EXPECT_EQ(t.tones.sounds.size(), 2u);
}

// A bet typed past its field runs on over the frame and the rows below, and from row 24 on
// scrolls the whole table up; once the line is read the table is as a bet cut to the field
// would have left it, every cell and the print position.
TEST(BetLine, ALineLongerThanItsFieldLeavesTheTableAsOneThatFits) {
  struct Case {
    const char* what;
    std::string typed;
    std::string fitting;  // typed instead, for the table to compare with
  };
  // The field runs from column 62 to 79, which is 18 characters; the nineteenth lands on the frame
  // at column 80.
  const std::string eighteen(18, '9');
  // Row 22 takes 19 characters and row 23 another 80, so 98 stop one cell short of the end of row
  // 23 and 99 fill it. In the rubbed-out case, 201 characters less 183 leave the 18 that fit.
  const Case cases[] = {
      {"19 characters: over the frame", std::string(19, '9'), eighteen},
      {"98: over rows 23 and 24", std::string(98, '9'), eighteen},
      {"99: Return scrolls", std::string(99, '9'), eighteen},
      {"300: scrolled twice, cut at 255", std::string(300, '9'), eighteen},
      {"scrolled, then Escape and a bet that fits", std::string(200, '9') + "\x1b" + "12", "12"},
      {"scrolled, then rubbed out to a bet that fits",
       "1" + std::string(200, '9') + std::string(183, '\b'), "1" + std::string(17, '9')},
      // Rubbed out back into the field, the line broke nothing, and its field is left as
      // typed (the "F" rubbed out with the rest), as it is for a line that never left it.
      {"wrapped, then rubbed out into the field",
       "12" + std::string(60, 'x') + std::string(60, '\b'),
       "12" + std::string(16, 'x') + std::string(16, '\b')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto answered = [](const std::string& typed) {
      auto t = std::make_unique<AtThePrompt>();
      Game& game = t->game;
      // The whole table is drawn first, because the overrun damages the frame and the rows below,
      // and a blank console would not show whether they were restored.
      game.console.clearScreen();
      drawTableFrame(game.console);
      drawHelpPanel(game.console);
      game.console.hideCursor();
      game.state.balance = 15;
      t->input.type(typed + "\r");
      t->answer = askForBet(game);
      return t;
    };
    const auto typed = answered(c.typed);
    const auto fitting = answered(c.fitting);
    EXPECT_EQ(typed->answer, fitting->answer);
    const Console& shown = typed->game.console;
    const Console& expected = fitting->game.console;
    int differ = 0;
    for (int row = 1; row <= Console::rows; ++row) {
      for (int col = 1; col <= Console::cols; ++col) {
        if (shown.cell(row, col) == expected.cell(row, col)) continue;
        // Only the first differing cell is reported, as one scrolled row could otherwise produce a
        // flood of failures; the count still covers the rest.
        if (differ++ == 0) ADD_FAILURE() << "first cell that differs: " << row << ", " << col;
      }
    }
    EXPECT_EQ(differ, 0);
    EXPECT_EQ(shown.row(), expected.row());
    EXPECT_EQ(shown.col(), expected.col());
    EXPECT_FALSE(shown.cursorVisible());
  }
}

TEST(Balance, LineByTheSignOfTheBalance) {
  struct Case {
    float balance;
    std::string shown;
  };
  // A zero balance writes 22 blanks, wiping an older line. Otherwise the sign is printed apart
  // from the magnitude, and a fraction has no leading zero: 0.5 shows as ".5".
  const Case cases[] = {
      {0, std::string(22, ' ')},       {15, " Vous avez +   15 "},     {0.5f, " Vous avez +   .5 "},
      {-7.5f, " Vous avez  -   7.5 "}, {-120, " Vous avez  -   120 "},
  };
  for (const auto& c : cases) {
    TestTable t;
    t.game.console.placeCursor(21, 54);
    // The filler shows exactly how many cells are written. A balance of 15 takes 18 of the 26,
    // leaving eight x's and the print position at column 72.
    t.game.console.printText(std::string(26, 'x'));
    t.game.state.balance = c.balance;
    t.game.console.placeCursor(21, 54);
    showBalance(t.game.console, t.game.state.balance);
    EXPECT_EQ(t.text(21, 54, 26), c.shown + std::string(26 - c.shown.size(), 'x')) << c.balance;
    EXPECT_EQ(t.game.console.col(), 54 + static_cast<int>(c.shown.size())) << c.balance;
  }
}

}  // namespace
}  // namespace blackjack
