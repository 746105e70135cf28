// The rules of the player's hands and of what each result pays: the five-card win, the pair,
// the double, the comparison with the dealer, the payouts.

#include "rules/Settlement.h"

#include <gtest/gtest.h>

namespace blackjack {
namespace {

TEST(SettlementRules, FiveCardsWinOnlyUnderTwentyOne) {
  struct Case {
    int cards, total;
    bool wins;
  };
  const Case cases[] = {{4, 20, false}, {5, 20, true},  {5, 12, true}, {5, 21, false},
                        {6, 20, true},  {6, 21, false}, {5, 22, false}};
  for (const Case& c : cases)
    EXPECT_EQ(winsOnFiveCards(c.cards, c.total), c.wins) << c.cards << " cards, " << c.total;
}

TEST(SettlementRules, OneSplitOfTwoCardsOfOneRankAndADoubleOnTwoCards) {
  EXPECT_TRUE(isPair(10, 10));
  EXPECT_TRUE(isPair(13, 13));
  EXPECT_FALSE(isPair(10, 13));  // equal points are no pair
  EXPECT_TRUE(maySplit(false, 2));
  EXPECT_FALSE(maySplit(false, 3));
  EXPECT_FALSE(maySplit(true, 2));
  EXPECT_TRUE(mayDouble(2));
  EXPECT_FALSE(mayDouble(3));
}

TEST(SettlementRules, HandAgainstTheDealerAndWhatItPays) {
  struct Case {
    int player, dealer;
    HandResult result;
    float paid;
  };
  const Case cases[] = {
      {22, 25, HandResult::loss, -1}, {22, 18, HandResult::loss, -1}, {12, 25, HandResult::win, 1},
      {18, 20, HandResult::loss, -1}, {20, 19, HandResult::win, 1},   {19, 19, HandResult::tie, 0},
      {21, 21, HandResult::tie, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(settle(c.player, c.dealer), c.result) << c.player << " against " << c.dealer;
    EXPECT_EQ(stakePaid(c.result), c.paid) << c.player << " against " << c.dealer;
  }
}

TEST(SettlementRules, BonusesAndInsuranceAreOnTheBet) {
  // A bet of 15: a natural pays 22.5, five cards 30, the insurance costs 7.5 and wins 15.
  const float bet = 15;
  EXPECT_EQ(bonusPaid(2) * bet, 22.5f);
  EXPECT_EQ(bonusPaid(4) * bet, 22.5f);
  EXPECT_EQ(bonusPaid(5) * bet, 30.0f);
  EXPECT_EQ(bonusPaid(6) * bet, 30.0f);
  EXPECT_EQ(insuranceCost * bet, 7.5f);
  EXPECT_EQ(insuranceWonPaid * bet, 15.0f);
  EXPECT_EQ(insuranceLostPaid * bet, -7.5f);
}

}  // namespace
}  // namespace blackjack
