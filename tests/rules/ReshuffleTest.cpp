// The reshuffle's rules on values: when it comes, how a random value picks a slot, and what
// goes back into the pack.

#include "rules/Reshuffle.h"

#include <gtest/gtest.h>

#include <cmath>

namespace blackjack {
namespace {

TEST(ReshuffleRules, TheFiftiethMissOfADrawReshuffles) {
  EXPECT_FALSE(reshuffleDue(0));
  EXPECT_FALSE(reshuffleDue(49));
  EXPECT_TRUE(reshuffleDue(50));
}

TEST(ReshuffleRules, PickIsTheWholePartOfFiftyThreeTimesTheValue) {
  struct Case {
    double random;
    int slot;
  };
  const Case cases[] = {{0.0, 0},        {std::nextafter(1.0 / 53, 0.0), 0},
                        {1.0 / 53, 1},   {0.5, 26},
                        {52.0 / 53, 52}, {std::nextafter(1.0, 0.0), 52},
                        {1.0, 52},  // a source out of [0, 1) still lands on the pack
                        {-0.5, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(pickSlot(c.random), c.slot) << "value " << c.random;
}

TEST(ReshuffleRules, OnlyThisRoundsCardsStayOut) {
  EXPECT_EQ(markAfterReshuffle(3, 3), 3);
  EXPECT_EQ(markAfterReshuffle(2, 3), 0);
  EXPECT_EQ(markAfterReshuffle(0, 3), 0);
}

}  // namespace
}  // namespace blackjack
