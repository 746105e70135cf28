// The hand's rules on values: the points of a rank, soft aces and their counting down, the
// natural and the pair of aces.

#include "rules/Hand.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace blackjack {
namespace {

HandValue handOf(std::initializer_list<int> ranks) {
  HandValue hand;
  for (int rank : ranks)
    hand = withCard(hand, rank);
  return hand;
}

TEST(HandRules, EachSlotHasItsRankAndEachRankItsPoints) {
  struct Case {
    int slot, rank, points;
  };
  const Case cases[] = {{1, 1, 11},   {2, 2, 2},    {9, 9, 9},   {10, 10, 10}, {11, 11, 10},
                        {12, 12, 10}, {13, 13, 10}, {14, 1, 11}, {26, 13, 10}, {27, 1, 11},
                        {39, 13, 10}, {40, 1, 11},  {45, 6, 6},  {52, 13, 10}};
  for (const Case& c : cases) {
    EXPECT_EQ(rankOfSlot(c.slot), c.rank) << "slot " << c.slot;
    EXPECT_EQ(pointsOfRank(c.rank), c.points) << "rank " << c.rank;
    EXPECT_EQ(isAce(c.rank), c.rank == 1) << "rank " << c.rank;
  }
}

TEST(HandRules, SoftAcesCountElevenUntilTheHandPassesTwentyOne) {
  struct Case {
    const char* name;
    std::initializer_list<int> ranks;
    HandValue dealt;    // as dealt, every ace at 11
    HandValue counted;  // once its soft aces are counted down as far as it needs
  };
  const Case cases[] = {
      {"ace and six, soft 17", {1, 6}, {17, 1}, {17, 1}},
      {"ace, five, five: soft 21 stands", {1, 5, 5}, {21, 1}, {21, 1}},
      {"soft 21 and an ace: 12", {1, 5, 5, 1}, {32, 2}, {12, 0}},
      {"a pair of aces: 12", {1, 1}, {22, 2}, {12, 1}},
      {"ace, six, ten: hard 17", {1, 6, 10}, {27, 1}, {17, 0}},
      {"hard 21 and an ace: bust at 22", {10, 5, 6, 1}, {32, 1}, {22, 0}},
      {"ten, six, nine: bust at 25", {10, 6, 9}, {25, 0}, {25, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HandValue dealt = handOf(c.ranks);
    EXPECT_EQ(dealt, c.dealt);
    EXPECT_EQ(softAcesCountedDown(dealt), c.counted);
    EXPECT_EQ(isBust(c.counted.total), c.counted.total > 21);
  }
  EXPECT_EQ(countSoftAceDown({32, 2}), (HandValue{22, 1}));
}

// Two opening cards: a natural is an ace and a ten-valued card, never a pair of aces.
TEST(HandRules, NaturalIsAnAceAndATenValuedCard) {
  struct Case {
    int first, second;
    bool natural, pairOfAces;
  };
  const Case cases[] = {{1, 13, true, false},   {10, 1, true, false}, {1, 1, false, true},
                        {10, 13, false, false}, {1, 9, false, false}, {5, 6, false, false}};
  for (const Case& c : cases) {
    const HandValue opening = handOf({c.first, c.second});
    EXPECT_EQ(isNatural(opening), c.natural) << c.first << " and " << c.second;
    EXPECT_EQ(isPairOfAces(opening), c.pairOfAces) << c.first << " and " << c.second;
  }
}

}  // namespace
}  // namespace blackjack
