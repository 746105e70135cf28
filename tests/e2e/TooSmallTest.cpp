// The terminal made smaller than the table at any moment of the game: the notice says what size
// is needed, the game is held, the keys typed meanwhile are dropped (the table they would answer
// cannot be seen), and once the terminal is large enough again the table comes back exactly as
// it was, the game going on where it stood.

#include <poll.h>

#include <functional>

#include <gtest/gtest.h>

#include "GameSession.h"
#include "Notice.h"
#include "PlayArguments.h"
#include "ProcessProbe.h"
#include "Settled.h"
#include "ShownTable.h"

namespace blackjack::e2e {
namespace {

std::string noticeFor(int rows, int columns) {
  return "Terminal trop petit : il faut 80 x 25, il y a " + std::to_string(columns) + " x " +
         std::to_string(rows);
}

// The notice alone on a cleared screen, the cursor hidden.
bool showsNotice(const ScreenImage& s, int rows, int columns) {
  return s.rowCount() == rows && s.columnCount() == columns &&
         s == noticeScreen(rows, columns,
                           {noticeFor(rows, columns), "Agrandissez la fenetre pour jouer.",
                            "Q ou Echap : quitter"});
}

// Types `keys` on the terminal too small and waits until the game has read them (and so
// dropped them), before anything else can happen.
void typeWhileTooSmall(GameSession& game, const std::string& keys) {
  const std::uint64_t reads = processUse(game.pty().pid()).reads;
  game.pty().send(keys);
  EXPECT_TRUE(settled(game.pty(), reads));
}

// Shrinks the terminal to `rows` x `columns`, types `keys` while it is too small, and grows it
// back: the table must come back exactly as it stood, the cursor at its place. Returns the step
// at which it came back.
PtySession::Step shrinkTypeAndGrow(GameSession& game, int rows, int columns,
                                   const std::string& keys) {
  const ShownTable before(game);
  game.pty().resize(rows, columns);
  EXPECT_TRUE(game.pty().waitUntil([&](const ScreenImage& s) {
    return showsNotice(s, rows, columns);
  })) << game.screen().dump();
  typeWhileTooSmall(game, keys);
  game.pty().resize(25, 80);
  PtySession::Step back = game.pty().now();
  EXPECT_TRUE(before.shownAgain(game, &back));
  return back;
}

TEST(TooSmall, InTheMiddleOfATypedBetTheTypedPartStaysAndTheKeysMeanwhileAreDropped) {
  struct Size {
    int rows;
    int columns;
  };
  for (const Size size : {Size{20, 70}, Size{25, 79}, Size{24, 80}, Size{3, 12}}) {
    SCOPED_TRACE(noticeFor(size.rows, size.columns));
    GameSession game(1);
    ASSERT_TRUE(game.start());
    game.pty().send("12");
    ASSERT_TRUE(game.pty().waitForTextAt(kBetRow, kBetColumn, "12 "));
    shrinkTypeAndGrow(game, size.rows, size.columns, "9x");
    game.answer("3\r");
    ASSERT_TRUE(game.prompt().has_value()) << game.screen().dump();
    EXPECT_NE(game.prompt()->kind, Prompt::bet);
    EXPECT_EQ(game.screen().text(kBetRow, kBetColumn, 4), "123 ") << game.screen().dump();
  }
}

// Started on a terminal too small, the game shows the notice only, and a bet typed before the
// table was ever seen is not taken; once large enough, the whole table and an empty prompt.
TEST(TooSmall, StartedTooSmallTheTableComesWholeOnceLargeEnough) {
  SessionOptions small;
  small.rows = 20;
  small.columns = 70;
  GameSession game(1, small);
  ASSERT_TRUE(game.pty().waitUntil([](const ScreenImage& s) { return showsNotice(s, 20, 70); }))
      << game.screen().dump();
  typeWhileTooSmall(game, "12\r");
  game.pty().resize(25, 80);
  ASSERT_TRUE(game.start());
  ScreenImage expected = fixedTable();
  expected.write(22, 55, kBetPrompt, kNormal);
  EXPECT_TRUE(sameRows(game.screen(), expected, 1, 25));
}

// At JOUEZ a C typed while the terminal is too small takes no card: the prompt still waits,
// and standing ends the round with the two cards dealt.
TEST(TooSmall, AtTheJouezPromptTheChoiceTypedMeanwhileIsDropped) {
  GameSession game(1);
  ASSERT_TRUE(game.start());
  game.bet("10");
  ASSERT_TRUE(game.prompt() && game.prompt()->kind == Prompt::jouez) << game.screen().dump();
  const PtySession::Step back = shrinkTypeAndGrow(game, 20, 70, "C");
  game.answer("\r");
  ASSERT_TRUE(game.prompt() && game.prompt()->kind == Prompt::bet) << game.screen().dump();
  const std::optional<ScreenImage> end = game.roundEnd(back);
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(readHand(*end, 11).size(), 2u) << end->dump();
}

// A wrong key at JOUEZ beeps, and the prompt's tone waits the beep's 0.22 s: once the game has
// read the key and sleeps, it is held by that sound, and the terminal shrinks then (on a
// machine slow enough, just after it; the game must come back the same either way).
TEST(TooSmall, WhileASoundHoldsTheGameItComesBackToThePrompt) {
  GameSession game(1);
  ASSERT_TRUE(game.start());
  game.bet("10");
  ASSERT_TRUE(game.prompt() && game.prompt()->kind == Prompt::jouez) << game.screen().dump();
  const ShownTable before(game);
  const std::uint64_t reads = processUse(game.pty().pid()).reads;
  game.pty().send("x");
  ASSERT_TRUE(settled(game.pty(), reads));
  game.pty().resize(20, 70);
  ASSERT_TRUE(game.pty().waitUntil([](const ScreenImage& s) { return showsNotice(s, 20, 70); }));
  game.pty().resize(25, 80);
  ASSERT_TRUE(before.shownAgain(game));
  game.answer("\r");
  EXPECT_TRUE(game.prompt() && game.prompt()->kind == Prompt::bet) << game.screen().dump();
}

// A refused bet's message stays for one pause. The terminal is too small for longer than the
// whole pause, yet the message is still there when the table comes back: the game's time stood
// still meanwhile. Then the rest of the pause runs and the prompt comes again.
TEST(TooSmall, DuringAPauseTheGameIsHeldAndThePauseGoesOnAfterwards) {
  GameSession game(gameBinary(), playArguments(1, 1000));
  ASSERT_TRUE(game.start());
  game.pty().send("600\r");
  ASSERT_TRUE(game.pty().waitForTextAt(23, 55, "Mise maximum : 500 "));
  const ShownTable before(game);
  game.pty().resize(20, 70);
  ASSERT_TRUE(game.pty().waitUntil([](const ScreenImage& s) { return showsNotice(s, 20, 70); }));
  // Longer than the pause: a game that was not held would be back at the prompt.
  EXPECT_FALSE(game.pty().waitUntil([](const ScreenImage&) { return false; }, milliseconds(1500)));
  game.pty().resize(25, 80);
  ASSERT_TRUE(before.shownAgain(game));
  const auto prompt = game.pty().waitUntil([](const ScreenImage& s) {
    return promptOn(s) == Prompt{Prompt::bet} && s.text(kBetRow, kBetColumn, 3) == "   ";
  });
  EXPECT_TRUE(prompt.has_value()) << game.screen().dump();
}

// The prompts of the first rounds of seed 5, each answered at once (a bet of 10, no insurance,
// stand), with `meddle` (if any) run after each answer has been taken in, while the game deals,
// pauses or sounds a tone. Returns the screen of each prompt.
std::vector<ScreenImage> promptsOfRounds(int rounds,
                                         const std::function<void(GameSession&)>& meddle) {
  GameSession game(5);
  std::vector<ScreenImage> prompts;
  PtySession::Step from = 0;
  while (static_cast<int>(prompts.size()) < 4 * rounds) {
    const auto at =
        game.pty().waitUntil([](const ScreenImage& s) { return promptOn(s).has_value(); }, from);
    if (!at) {
      ADD_FAILURE() << "no prompt after " << prompts.size() << "\n" << game.screen().dump();
      break;
    }
    // The prompt as it stands once the game waits for its answer: the screen might still be
    // being drawn again when the prompt first shows.
    EXPECT_TRUE(settled(game.pty()));
    prompts.push_back(game.screen());
    const Prompt prompt = *promptOn(prompts.back());
    const std::string keys = prompt.kind == Prompt::bet         ? "10\r"
                             : prompt.kind == Prompt::insurance ? "N"
                                                                : "\r";
    game.pty().send(keys);
    // Taken in: the bet ended (the cursor hidden), or the single-key prompt gone.
    const auto taken = game.pty().waitUntil(
        [&](const ScreenImage& s) {
          return prompt.kind == Prompt::bet ? !s.cursorVisible() : promptOn(s) != prompt;
        },
        *at);
    if (!taken) break;
    from = game.pty().now();
    if (!meddle) continue;
    meddle(game);
    // The next prompt counts once the game has drawn it again: before, the terminal may still
    // show it as it was cut off by the resize. Every redraw starts on a cleared screen.
    const auto cleared = game.pty().waitUntil(
        [](const ScreenImage& s) {
          for (int row = 1; row <= s.rowCount(); ++row) {
            if (s.rowText(row) != std::string(s.columnCount(), ' ')) return false;
          }
          return true;
        },
        from);
    if (!cleared) {
      ADD_FAILURE() << "not drawn again after a resize\n" << game.screen().dump();
      break;
    }
    from = *cleared;
  }
  return prompts;
}

// Resizes at any moment, some so quick that the game finds the size it had: every prompt
// comes as it would have come without them.
TEST(TooSmall, ResizedAtAnyMomentTheRoundsGoOnAsTheyWould) {
  const std::vector<ScreenImage> plain = promptsOfRounds(6, {});
  int n = 0;
  const std::vector<ScreenImage> resized = promptsOfRounds(6, [&n](GameSession& game) {
    static const std::pair<int, int> sizes[] = {{20, 70}, {25, 79}, {24, 80}, {5, 30}};
    const auto [rows, columns] = sizes[n % 4];
    game.pty().resize(rows, columns);
    poll(nullptr, 0, n % 3 * 7);  // 0, 7 or 14 ms: during a deal, a pause, a tone
    game.pty().resize(25, 80);
    ++n;
  });
  ASSERT_EQ(resized.size(), plain.size());
  for (std::size_t i = 0; i < plain.size(); ++i)
    EXPECT_EQ(resized[i], plain[i]) << "prompt " << i + 1 << "\n" << resized[i].dump();
}

}  // namespace
}  // namespace blackjack::e2e
