// Five hundred rounds of one game on the terminal, every round's end checked against the rules
// and the next bet prompt against the ledger: the pack's reshuffles, the balance and the
// remarks carried over the whole game, and the screen never drifting.

#include <cstdlib>

#include <gtest/gtest.h>

#include "GameScreen.h"
#include "RoundCheck.h"

namespace blackjack::e2e {
namespace {

// BLACKJACK_E2E_ROUNDS sets another count, for a quicker run or a longer one.
int roundCount() {
  const char* count = std::getenv("BLACKJACK_E2E_ROUNDS");
  return count != nullptr && std::atoi(count) > 0 ? std::atoi(count) : 500;
}

// A plan for each round in turn: bets from 1 to the maximum with halves, the insurance taken
// and declined, and every choice, splits included. (The game keeps its money in single
// precision: bets in halves keep every sum exact, so the ledger can follow it for 500 rounds.)
RoundPlan planFor(int round) {
  static const char* const bets[] = {"10", "1", "500", "7.5", "25", "99.5", "250", "3"};
  static const std::vector<std::vector<std::string>> choices = {
      {"\r"}, {"C"}, {"D"}, {"c", "c"}, {"0"}, {"P", "C"}, {"p"}, {"C", "C", "C", "C"}};
  RoundPlan plan;
  plan.bet = bets[round % 8];
  plan.insurance = round % 3 == 0 ? "o" : "N";
  plan.choices = choices[(round / 8 + round) % choices.size()];
  plan.secondHandChoices = choices[(round + 3) % choices.size()];
  return plan;
}

// The fixed parts of the table are as drawn at the start: the frame, the side labels, the help
// panel and the separator (the play area and the lower panel change from round to round).
::testing::AssertionResult tableUnchanged(const ScreenImage& shown) {
  static const ScreenImage table = fixedTable();
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      const bool playArea = row >= 2 && row <= 24 && column >= 3 && column <= 52;
      const bool lowerPanel = row >= 20 && row <= 24 && column >= 54 && column <= 79;
      if (playArea || lowerPanel || shown.cell(row, column) == table.cell(row, column)) continue;
      return ::testing::AssertionFailure() << "cell " << row << ", " << column << " changed\n"
                                           << shown.dump();
    }
  }
  return ::testing::AssertionSuccess();
}

TEST(LongGame, FiveHundredRoundsEachCheckedOnTheScreen) {
  GameSession game(3);
  ASSERT_TRUE(game.start());
  Ledger ledger;
  const int rounds = roundCount();
  for (int round = 0; round < rounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round + 1));
    playCheckedRound(game, planFor(round), ledger);
    EXPECT_TRUE(tableUnchanged(game.screen()));
    if (::testing::Test::HasFailure()) return;
  }
  game.answer("FIN\r");
  EXPECT_EQ(game.pty().waitForExit(), 0);
}

}  // namespace
}  // namespace blackjack::e2e
