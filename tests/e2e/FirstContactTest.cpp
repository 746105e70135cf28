// The game on the terminal a person opens: most are 80 x 24, one row short of the table. The
// game asks such a terminal once to grow; where it does, the table comes at once, and the
// terminal is asked back to its size at the end. Where it does not, the notice says what to do
// and q or Escape leaves. And what the shell showed before the game is still there to scroll
// back to.

#include <gtest/gtest.h>

#include "GameSession.h"
#include "Notice.h"
#include "PlayArguments.h"
#include "ScratchFolder.h"

namespace blackjack::e2e {
namespace {

using Sizes = std::vector<std::pair<int, int>>;

const std::vector<std::string> kNoticeLines = {
    "Terminal trop petit : il faut 80 x 25, il y a 80 x 24",
    "Agrandissez la fenetre pour jouer.",
    "Q ou Echap : quitter",
};

bool showsNoticeOf24Rows(const ScreenImage& s) {
  return s == noticeScreen(24, 80, kNoticeLines);
}

ScreenImage tableAtTheFirstBet() {
  ScreenImage expected = fixedTable();
  expected.write(22, 55, kBetPrompt, kNormal);
  return expected;
}

// Grown when asked, the terminal shows the exact table without a notice first; FIN asks it
// back to its 80 x 24.
TEST(FirstContact, AnEightyByTwentyFourTerminalThatGrowsStartsOnTheTableAndIsAskedBack) {
  GameSession game(1, terminalOf(24, 80, true));
  ASSERT_TRUE(game.start());
  EXPECT_EQ(game.terminal().sizeRequests(), (Sizes{{25, 80}}));
  EXPECT_TRUE(sameRows(game.screen(), tableAtTheFirstBet(), 1, 25));
  EXPECT_FALSE(game.terminal().firstStepWhere(
      0, [](const ScreenImage& s) { return s.contains("trop petit"); }));

  game.pty().send("FIN\r");
  ASSERT_EQ(game.pty().waitForExit(), 0);
  EXPECT_EQ(game.terminal().sizeRequests(), (Sizes{{25, 80}, {24, 80}}));
  const ScreenImage shown = game.screen();
  ASSERT_EQ(shown.rowCount(), 24);
  // The table's foot just above the line where the shell's prompt comes.
  EXPECT_EQ(shown.rowText(23), fixedTable().rowText(25)) << shown.dump();
  EXPECT_EQ(game.terminal().cursor(), std::make_pair(24, 1));
}

// A size the user has chosen since the game asked is theirs: it is not asked back.
TEST(FirstContact, ATerminalResizedByTheUserIsNotAskedBack) {
  GameSession game(1, terminalOf(24, 80, true));
  ASSERT_TRUE(game.start());
  game.pty().resize(30, 100);
  ASSERT_TRUE(game.pty().waitForTextAt(22, 55, "Mise"));
  game.pty().send("FIN\r");
  ASSERT_EQ(game.pty().waitForExit(), 0);
  EXPECT_EQ(game.terminal().sizeRequests(), (Sizes{{25, 80}}));
}

// A terminal that ignores the request: the notice, and q, Q or Escape leave at once with
// status 0, the terminal's modes as the shell had them and the cursor shown.
TEST(FirstContact, WhereTheRequestIsIgnoredTheNoticeSaysWhatToDoAndQLeaves) {
  expectEachWayOutOfTheNotice(gameArguments(1), terminalOf(24, 80, false),
                              noticeScreen(24, 80, kNoticeLines), Sizes{{25, 80}});
}

TEST(FirstContact, WithNoResizeNothingIsAsked) {
  GameSession game(gameBinary(), {"--no-resize", "--seed", "1", "--sound", "off"},
                   terminalOf(24, 80, true));
  ASSERT_TRUE(game.pty().waitUntil(showsNoticeOf24Rows)) << game.screen().dump();
  game.pty().send("q");
  ASSERT_EQ(game.pty().waitForExit(), 0);
  EXPECT_EQ(game.terminal().sizeRequests(), Sizes{});
  EXPECT_EQ(game.screen().rowCount(), 24);
}

// Too small even for the notice: each line cut at the right edge, as many lines as rows, and
// nothing scrolled off the top.
TEST(FirstContact, OnATerminalTooSmallForTheNoticeItIsCutToFit) {
  GameSession game(1, terminalOf(3, 20, false));
  const ScreenImage expected = noticeScreen(
      3, 20,
      {"Terminal trop petit : il faut 80 x 25, il y a 20 x 3", kNoticeLines[1], kNoticeLines[2]});
  ASSERT_EQ(expected.rowText(1), "Terminal trop petit ");
  ASSERT_TRUE(game.pty().waitUntil([&](const ScreenImage& s) { return s == expected; }))
      << game.screen().dump();
  EXPECT_EQ(game.terminal().scrollback(), std::vector<std::string>{});
  EXPECT_EQ(game.terminal().sizeRequests(), (Sizes{{25, 80}}));
  game.pty().send("q");
  EXPECT_EQ(game.pty().waitForExit(), 0);
}

// What the shell showed is scrolled into the scrollback before the table is drawn, not erased.
TEST(FirstContact, TheShellsScreenIsFoundInTheScrollbackAfterTheGame) {
  const std::string script = "printf 'avant le jeu 1\\navant le jeu 2\\n'; exec " +
                             shellCommand(gameBinary(), gameArguments(1));
  GameSession game("/bin/sh", {"-c", script});
  ASSERT_TRUE(game.start());
  EXPECT_TRUE(sameRows(game.screen(), tableAtTheFirstBet(), 1, 25));
  game.pty().send("FIN\r");
  ASSERT_EQ(game.pty().waitForExit(), 0);
  const std::vector<std::string>& history = game.terminal().scrollback();
  ASSERT_GE(history.size(), 2u);
  EXPECT_EQ(history[0], "avant le jeu 1");
  EXPECT_EQ(history[1], "avant le jeu 2");
}

}  // namespace
}  // namespace blackjack::e2e
