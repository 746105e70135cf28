// The coach's numbers of a costly question, a pair late in the pack, worked out while the game
// goes on: the question comes with a line saying so, keys and Ctrl-C are acted on meanwhile,
// and the numbers fill the panel once they are in, with no key pressed.

#include <sched.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "CoachPanel.h"
#include "GameSession.h"
#include "RoundCheck.h"
#include "SeedSearch.h"

namespace blackjack::e2e {
namespace {

constexpr PanelPlace beside{1, 82};

// A deal that brings a pair at the JOUEZ prompt after `roundsBefore` rounds stood through.
struct LatePair {
  int seed;
  int roundsBefore;
};

// From the bet prompt: bets and declines the insurance; whether JOUEZ then waits.
bool betUpToJouez(GameSession& game) {
  game.bet("10");
  if (game.prompt() && game.prompt()->kind == Prompt::insurance) game.answer("N");
  return game.prompt() && game.prompt()->kind == Prompt::jouez;
}

void standToTheNextBet(GameSession& game) {
  while (game.prompt() && game.prompt()->kind != Prompt::bet)
    game.answer("\r");
}

// Pairs dealt after five to eight rounds, some 25 to 40 cards gone, the engine's dearest, each
// given to `fits` until it takes one: that one.
std::optional<LatePair> latePair(const std::function<bool(const LatePair&)>& fits) {
  for (int seed = 1; seed <= 120; ++seed) {
    GameSession game(seed);
    if (!game.start()) return std::nullopt;
    for (int round = 0; round <= 8; ++round) {
      const bool jouez = betUpToJouez(game);
      const std::vector<Card> hand = jouez ? handAtPrompt(game) : std::vector<Card>{};
      if (round >= 5 && hand.size() == 2 && hand[0].rank == hand[1].rank) {
        if (fits({seed, round})) return LatePair{seed, round};
        break;
      }
      standToTheNextBet(game);
    }
  }
  return std::nullopt;
}

// The numbers of a late pair take seconds on one processor, many more in the sanitized game.
constexpr std::chrono::milliseconds engineTimeout{90'000};

// The coached game on one processor, the game's and the engine's threads sharing it (as on the
// smallest machine), beside the panel's place; with --stats. The sanitized game, many times
// slower, keeps every processor.
std::vector<std::string> onOneProcessor(int seed) {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  std::string processors;
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
      if (!CPU_ISSET(cpu, &allowed)) continue;
      processors += (processors.empty() ? "" : ",") + std::to_string(cpu);
#ifndef BLACKJACK_SANITIZED_GAME
      break;
#endif
    }
  }
  std::vector<std::string> arguments = {"-c", processors.empty() ? "0" : processors, gameBinary()};
  for (const std::string& argument : gameArguments(seed))
    arguments.push_back(argument);
  arguments.push_back("--coach");
  arguments.push_back("--stats");
  return arguments;
}

// The game at the late pair's JOUEZ prompt.
::testing::AssertionResult reachThePair(GameSession& game, const LatePair& pair) {
  if (!game.start()) return ::testing::AssertionFailure() << "no bet prompt";
  for (int round = 0; round < pair.roundsBefore; ++round) {
    betUpToJouez(game);
    standToTheNextBet(game);
  }
  if (!betUpToJouez(game)) return ::testing::AssertionFailure() << game.screen().dump();
  return ::testing::AssertionSuccess();
}

bool showsWorking(const ScreenImage& screen) {
  return panelWorking(screen, beside);
}

bool panelWhole(const ScreenImage& screen) {
  const auto rows = readPanel(screen, beside);
  return rows && !rows->empty();
}

// Whether the panel, as it first shows at the question, says its numbers are being worked
// out; the step at which it shows.
std::optional<PtySession::Step> firstPanel(GameSession& game) {
  return game.pty().waitUntil([](const ScreenImage& s) { return showsWorking(s) || panelWhole(s); },
                              game.promptStep());
}
bool cameWorking(GameSession& game) {
  const auto first = firstPanel(game);
  return first && showsWorking(game.terminal().screenAt(*first));
}

// The figures printed after the game, one per line.
std::vector<std::string> figuresAfter(const ScreenImage& screen) {
  std::vector<std::string> lines;
  for (int row = screen.find("Tours joues").row; row > 0 && row <= screen.rowCount(); ++row) {
    std::string line = screen.rowText(row);
    line.erase(line.find_last_not_of(' ') + 1);
    if (line.empty()) break;
    lines.push_back(line);
  }
  return lines;
}

class CoachAtWork : public ::testing::Test {
 protected:
  // The first late pair whose question comes while its numbers are still being worked out.
  static void SetUpTestSuite() {
    found_ = latePair([](const LatePair& pair) {
      GameSession game("/usr/bin/taskset", onOneProcessor(pair.seed), {30, 120});
      return reachThePair(game, pair) && cameWorking(game);
    });
  }
  static std::optional<LatePair> found_;
};
std::optional<LatePair> CoachAtWork::found_;

TEST_F(CoachAtWork, TheQuestionComesFirstAndTheNumbersFillThePanelWhenTheyAreIn) {
  ASSERT_TRUE(found_.has_value()) << "no late pair whose numbers were still being worked out";
  GameSession game("/usr/bin/taskset", onOneProcessor(found_->seed), {30, 120});
  ASSERT_TRUE(reachThePair(game, *found_));
  // The question stands with its line; then, no key pressed, the numbers come.
  const auto first = firstPanel(game);
  ASSERT_TRUE(first.has_value()) << game.screen().dump();
  const ScreenImage asked = game.terminal().screenAt(*first);
  EXPECT_TRUE(showsWorking(asked)) << asked.dump();
  // Every row in, the best one marked.
  const auto filled = game.pty().waitUntil(panelFilled(beside), *first, engineTimeout);
  ASSERT_TRUE(filled.has_value()) << game.screen().dump();
  const ScreenImage shown = game.terminal().screenAt(*filled);
  EXPECT_EQ(shown.cropped(25, 80), asked.cropped(25, 80)) << "the table stays as it was";
  game.answer("\r");
  standToTheNextBet(game);
  game.bet("FIN");
  EXPECT_EQ(game.pty().waitForExit(engineTimeout), 0);
}

TEST_F(CoachAtWork, AnAnswerBeforeTheNumbersIsActedOnAndNotGraded) {
  ASSERT_TRUE(found_.has_value()) << "no late pair whose numbers were still being worked out";
  GameSession game("/usr/bin/taskset", onOneProcessor(found_->seed), {30, 120});
  ASSERT_TRUE(reachThePair(game, *found_));
  // A stand at once: the round goes on to its end, the panel goes with the answer.
  game.answer("\r");
  standToTheNextBet(game);
  ASSERT_TRUE(game.prompt().has_value());
  EXPECT_TRUE(readPanel(game.screen(), beside) == std::nullopt && !showsWorking(game.screen()))
      << game.screen().dump();
  game.bet("FIN");
  EXPECT_EQ(game.pty().waitForExit(engineTimeout), 0);
  const std::vector<std::string> figures = figuresAfter(game.screen());
  ASSERT_EQ(figures.size(), 10u) << game.screen().dump();
  EXPECT_TRUE(figures[9].starts_with("Decisions prises avant le conseil : ")) << figures[9];
  EXPECT_TRUE(figures[9].ends_with(", questions sans conseil : 0")) << figures[9];
}

TEST_F(CoachAtWork, CtrlCDuringTheWorkLeavesAtOnce) {
  ASSERT_TRUE(found_.has_value()) << "no late pair whose numbers were still being worked out";
  GameSession game("/usr/bin/taskset", onOneProcessor(found_->seed), {30, 120});
  ASSERT_TRUE(reachThePair(game, *found_));
  ASSERT_TRUE(cameWorking(game)) << game.screen().dump();
  game.pty().send("\x03");
  // The terminal given back and the figures printed, the numbers never shown.
  ASSERT_TRUE(game.pty()
                  .waitUntil([](const ScreenImage& s) { return s.contains("Tours joues"); })
                  .has_value())
      << game.screen().dump();
  EXPECT_FALSE(panelWhole(game.screen())) << game.screen().dump();
  // The program ends once the engine has stopped: at its next look at its stop.
  EXPECT_EQ(game.pty().waitForExit(engineTimeout), 130);
  EXPECT_TRUE(game.terminal().cursorVisible());
}

// Under an address-space limit the engine runs out of threads, or of memory: the game goes on
// (a question the engine cannot work out goes without its panel, and the figures count it).
TEST(CoachUnderLimits, UnderAnAddressSpaceLimitFortyCoachedRoundsPlayToTheirEnd) {
#ifdef BLACKJACK_SANITIZED_GAME
  GTEST_SKIP() << "the sanitizers' own memory does not fit under the limit";
#endif
  std::vector<std::string> arguments = {"--as=150000000", gameBinary()};
  for (const std::string& argument : gameArguments(3))
    arguments.push_back(argument);
  arguments.push_back("--coach");
  arguments.push_back("--stats");
  GameSession game("/usr/bin/prlimit", arguments, {30, 120});
  ASSERT_TRUE(game.start()) << game.screen().dump();
  for (int round = 0; round < 40; ++round) {
    const PlayedRound played = playRound(game, RoundPlan{});
    ASSERT_TRUE(played.end.has_value()) << "round " << round << "\n" << game.screen().dump();
  }
  game.bet("FIN");
  EXPECT_EQ(game.pty().waitForExit(), 0) << game.screen().dump();
  const std::vector<std::string> figures = figuresAfter(game.screen());
  ASSERT_GE(figures.size(), 9u) << game.screen().dump();
  EXPECT_EQ(figures[0], "Tours joues : 40");
  EXPECT_FALSE(game.screen().contains("terminate")) << game.screen().dump();
}

}  // namespace
}  // namespace blackjack::e2e
