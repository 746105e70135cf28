// The coach on a terminal without the room for its panel: the game asks for the size that puts
// the panel beside the table, and asks the terminal back at the end. Where it does not grow, a
// notice says which size the coach needs and which there is: Return plays on without the
// panel, q or Escape leaves, and a window enlarged meanwhile starts the game with the panel.
// Smaller than the table, the table's own notice comes first.

#include <gtest/gtest.h>

#include "CoachPanel.h"
#include "GameSession.h"
#include "Notice.h"
#include "ProcessProbe.h"
#include "Settled.h"

namespace blackjack::e2e {
namespace {

using Sizes = std::vector<std::pair<int, int>>;

std::vector<std::string> coached(std::vector<std::string> arguments) {
  arguments.push_back("--coach");
  return arguments;
}

ScreenImage coachNotice(int rows, int columns) {
  return noticeScreen(rows, columns,
                      {"Terminal trop petit pour le conseil : il faut 106 x 25, il y a " +
                           std::to_string(columns) + " x " + std::to_string(rows),
                       "Agrandissez la fenetre pour le voir.", "Entree : jouer sans le conseil",
                       "Q ou Echap : quitter"});
}

std::function<bool(const ScreenImage&)> showsCoachNotice(int rows, int columns) {
  return [rows, columns](const ScreenImage& s) { return s == coachNotice(rows, columns); };
}

ScreenImage tableAtTheFirstBet() {
  ScreenImage expected = fixedTable();
  expected.write(22, 55, kBetPrompt, kNormal);
  return expected;
}

bool noticeEverShown(const GameSession& game) {
  return game.terminal()
      .firstStepWhere(0, [](const ScreenImage& s) { return s.contains("trop petit"); })
      .has_value();
}

// Bets until the first JOUEZ of seed 1 and waits for the panel's numbers beside the table.
::testing::AssertionResult panelBesideAtJouez(GameSession& game) {
  game.bet("10");
  if (!game.prompt() || game.prompt()->kind != Prompt::jouez)
    return ::testing::AssertionFailure() << "no JOUEZ\n" << game.screen().dump();
  if (!game.pty().waitUntil(panelFilled({1, 82}), game.promptStep()))
    return ::testing::AssertionFailure() << "no panel\n" << game.screen().dump();
  return ::testing::AssertionSuccess();
}

// Grown when asked, straight onto the table with its panel, and asked back at the end.
TEST(CoachRoom, ATerminalThatGrowsStartsOnTheTableWithThePanelAndIsAskedBack) {
  for (const auto& [rows, columns] : Sizes{{25, 80}, {24, 80}, {25, 100}}) {
    SCOPED_TRACE(std::to_string(columns) + " x " + std::to_string(rows));
    GameSession game(gameBinary(), coached(gameArguments(1)), terminalOf(rows, columns, true));
    ASSERT_TRUE(game.start());
    EXPECT_EQ(game.terminal().sizeRequests(), (Sizes{{25, 106}}));
    EXPECT_EQ(game.screen().columnCount(), 106);
    EXPECT_TRUE(sameRows(game.screen().cropped(25, 80), tableAtTheFirstBet(), 1, 25));
    EXPECT_FALSE(noticeEverShown(game));
    ASSERT_TRUE(panelBesideAtJouez(game));
    while (game.prompt() && game.prompt()->kind != Prompt::bet)
      game.answer("\r");
    game.pty().send("FIN\r");
    ASSERT_EQ(game.pty().waitForExit(), 0);
    EXPECT_EQ(game.terminal().sizeRequests(), (Sizes{{25, 106}, {rows, columns}}));
  }
}

// Where the panel already has a place, nothing is asked.
TEST(CoachRoom, ATerminalWithThePanelsRoomIsAskedNothing) {
  for (const auto& [rows, columns] : Sizes{{25, 106}, {40, 80}}) {
    GameSession game(gameBinary(), coached(gameArguments(1)), terminalOf(rows, columns, true));
    ASSERT_TRUE(game.start());
    EXPECT_EQ(game.terminal().sizeRequests(), Sizes{});
    EXPECT_FALSE(noticeEverShown(game));
  }
}

// Not grown: the notice; Return (other keys dropped) plays on without the panel, the table
// exactly as without the coach, and nothing is asked back that was not granted.
TEST(CoachRoom, NotGrownReturnPlaysOnWithoutThePanel) {
  GameSession game(gameBinary(), coached(gameArguments(1)), terminalOf(25, 80, false));
  ASSERT_TRUE(game.pty().waitUntil(showsCoachNotice(25, 80))) << game.screen().dump();
  EXPECT_EQ(game.terminal().sizeRequests(), (Sizes{{25, 106}}));
  game.pty().send("5x\r");
  ASSERT_TRUE(game.start());
  EXPECT_EQ(game.screen(), tableAtTheFirstBet()) << game.screen().dump();
  // The keys typed at the notice are not a bet.
  EXPECT_EQ(game.screen().text(kBetRow, kBetColumn, 3), "   ");

  // Every screen of a round as without the coach: nothing is drawn inside the table.
  GameSession plain(1);
  ASSERT_TRUE(plain.start());
  game.bet("10");
  plain.bet("10");
  ASSERT_TRUE(game.prompt().has_value());
  ASSERT_TRUE(settled(plain.pty()));
  const ScreenImage expected = plain.screen();
  EXPECT_TRUE(
      game.pty().waitUntil([&](const ScreenImage& s) { return s == expected; }, game.promptStep()))
      << game.screen().dump();
  game.answer("\r");
  game.pty().send("FIN\r");
  ASSERT_EQ(game.pty().waitForExit(), 0);
  EXPECT_EQ(game.terminal().sizeRequests(), (Sizes{{25, 106}}));
}

// Not grown: q, Q or Escape leaves at once, the terminal as the shell had it.
TEST(CoachRoom, NotGrownQOrEscapeLeaves) {
  expectEachWayOutOfTheNotice(coached(gameArguments(1)), terminalOf(25, 80, false),
                              coachNotice(25, 80), Sizes{{25, 106}});
}

// The notice waits while the window is being enlarged, saying the size there is; with the
// panel's room the game starts, the panel beside the table.
TEST(CoachRoom, NotGrownTheNoticeWaitsForTheWindowToBeEnlarged) {
  GameSession game(gameBinary(), coached(gameArguments(1)), terminalOf(25, 80, false));
  ASSERT_TRUE(game.pty().waitUntil(showsCoachNotice(25, 80))) << game.screen().dump();
  game.pty().resize(25, 95);
  ASSERT_TRUE(game.pty().waitUntil(showsCoachNotice(25, 95))) << game.screen().dump();
  game.pty().resize(28, 105);
  ASSERT_TRUE(game.pty().waitUntil(showsCoachNotice(28, 105))) << game.screen().dump();
  game.pty().resize(25, 106);
  ASSERT_TRUE(game.start());
  EXPECT_TRUE(sameRows(game.screen().cropped(25, 80), tableAtTheFirstBet(), 1, 25));
  EXPECT_TRUE(panelBesideAtJouez(game));
}

// Smaller than the table: its own notice first, as without the coach, then the coach's.
TEST(CoachRoom, SmallerThanTheTableItsNoticeComesFirst) {
  GameSession game(gameBinary(), coached(gameArguments(1)), terminalOf(24, 80, false));
  ASSERT_TRUE(game.pty().waitUntil([](const ScreenImage& s) {
    return s == noticeScreen(24, 80,
                             {"Terminal trop petit : il faut 80 x 25, il y a 80 x 24",
                              "Agrandissez la fenetre pour jouer.", "Q ou Echap : quitter"});
  })) << game.screen().dump();
  EXPECT_EQ(game.terminal().sizeRequests(), (Sizes{{25, 106}}));
  // Return is dropped here: the coach's notice has not been seen.
  const std::uint64_t reads = processUse(game.pty().pid()).reads;
  game.pty().send("\r");
  ASSERT_TRUE(settled(game.pty(), reads));
  game.pty().resize(25, 80);
  ASSERT_TRUE(game.pty().waitUntil(showsCoachNotice(25, 80))) << game.screen().dump();
  game.pty().send("\r");
  ASSERT_TRUE(game.start());
  EXPECT_EQ(game.screen(), tableAtTheFirstBet()) << game.screen().dump();
}

// --no-resize asks nothing, and the notice still says what the coach needs.
TEST(CoachRoom, WithNoResizeNothingIsAskedAndTheNoticeShows) {
  std::vector<std::string> arguments = coached(gameArguments(1));
  arguments.push_back("--no-resize");
  GameSession game(gameBinary(), arguments, terminalOf(25, 80, true));
  ASSERT_TRUE(game.pty().waitUntil(showsCoachNotice(25, 80))) << game.screen().dump();
  game.pty().send("q");
  ASSERT_EQ(game.pty().waitForExit(), 0);
  EXPECT_EQ(game.terminal().sizeRequests(), Sizes{});
}

}  // namespace
}  // namespace blackjack::e2e
