// The five-card win on a real terminal: five cards under 21 end the round at once, paid twice
// the bet, with the dealer's hole card turned and nothing drawn.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RoundCheck.h"

namespace blackjack::e2e {
namespace {

TEST(FiveCardWin, FiveCardsUnder21WinTwiceTheBetAndTheDealerDrawsNothing) {
  // Cards at every prompt until the hand ends; the seeds are played in turn, each round
  // checked, until one reaches five cards under 21.
  RoundPlan plan;
  plan.choices.assign(6, "c");
  bool won = false;
  for (int seed = 1; seed <= 200 && !won; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    GameSession game(seed);
    ASSERT_TRUE(game.start());
    Ledger ledger;
    const PlayedRound round = playCheckedRound(game, plan, ledger);
    ASSERT_TRUE(round.end.has_value());
    const ScreenImage& end = *round.end;
    won = end.text(9, 12, 22) == "*Tu gagnes (5 cartes)*";
    if (!won) continue;
    const std::vector<Card> hand = readHand(end, 11);
    EXPECT_GE(hand.size(), 5u) << end.dump();
    EXPECT_LT(handTotal(hand), 21) << end.dump();
    EXPECT_FALSE(showsCardBack(end)) << "the hole card is turned\n" << end.dump();
    EXPECT_EQ(readHand(end, 3).size(), 2u) << "the dealer draws nothing\n" << end.dump();
    // The prompt beside every card from the second on but the last, which ends the hand (five
    // cards at exactly 21 still get the prompt).
    std::vector<Prompt> expected;
    for (int card = 2; card < static_cast<int>(hand.size()); ++card)
      expected.push_back({Prompt::jouez, 13, 6 * card + 4});
    EXPECT_EQ(round.play.jouez, expected);
    EXPECT_EQ(ledger.balance, 20);
  }
  EXPECT_TRUE(won) << "no seed up to 200 reaches five cards under 21";
}

}  // namespace
}  // namespace blackjack::e2e
