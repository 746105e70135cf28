// The reshuffle's rules on values: when it comes, how a random value picks a slot, and what
// goes back into the pack.

#include "rules/Reshuffle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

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

// A pack of three free slots among dealt ones, as the simulator keeps its own: the picks in
// order, how many reshuffles come, and the slot drawn.
TEST(ReshuffleRules, DrawPicksUntilAFreeCardAndReshufflesOnTheFiftiethMiss) {
  struct Case {
    const char* name;
    int dealtPicks;  // picks of dealt cards before the last pick
    bool zeroFirst;  // a pick of 0 ahead of them
    int reshuffles;
  };
  const Case cases[] = {{"a free card at once", 0, false, 0},
                        {"a 0 is picked again and is no miss", 0, true, 0},
                        {"49 misses, then the card", 49, true, 0},
                        {"the 50th miss reshuffles", 50, false, 1},
                        {"100 misses reshuffle twice", 100, false, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<double> values;
    if (c.zeroFirst) values.push_back(0.0);
    for (int k = 0; k < c.dealtPicks; ++k)
      values.push_back((1 + k % 10 + 0.5) / 53);  // slots 1..10, dealt
    values.push_back((30 + 0.5) / 53);            // slot 30, free
    const std::set<int> free{30, 31, 32};
    std::size_t next = 0;
    int misses = 0;
    int reshuffles = 0;
    const int slot = drawSlot(
        misses, [&] { return values.at(next++); }, [&](int s) { return free.count(s) == 1; },
        [&] {
          EXPECT_EQ(misses, 0);
          ++reshuffles;
        });
    EXPECT_EQ(slot, 30);
    EXPECT_EQ(next, values.size());
    EXPECT_EQ(reshuffles, c.reshuffles);
    EXPECT_EQ(misses, 0);
  }
}

}  // namespace
}  // namespace blackjack
