// The dealer's rule on values: what it does at a hand, and a hand played out to its end.

#include "rules/Dealer.h"

#include <gtest/gtest.h>

#include <vector>

#include "rules/DealerRuleSeam.h"

namespace blackjack {
namespace {

// In each hand the second number counts the aces still taken at 11, and it decides the outcome on
// both sides of the limit. At 17 a soft ace means another card, and past 21 it means a count down
// instead of a bust: {22, 2} goes on, {22, 0} is lost.
TEST(DealerRule, DrawsToSeventeenAndOnASoftSeventeen) {
  struct Case {
    HandValue hand;
    DealerMove move;
  };
  const Case cases[] = {
      {{2, 0}, DealerMove::draw},          {{16, 0}, DealerMove::draw},
      {{16, 1}, DealerMove::draw},         {{17, 1}, DealerMove::draw},
      {{17, 0}, DealerMove::stand},        {{18, 1}, DealerMove::stand},
      {{21, 0}, DealerMove::stand},        {{21, 2}, DealerMove::stand},
      {{22, 2}, DealerMove::countAceDown}, {{27, 1}, DealerMove::countAceDown},
      {{22, 0}, DealerMove::bust},         {{26, 0}, DealerMove::bust},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dealerMove(c.hand), c.move)
        << "total " << c.hand.total << ", soft aces " << c.hand.softAces;
  }
}

TEST(DealerRule, PlaysTheHandOutFromTheCardsItDraws) {
  struct Case {
    const char* name;
    HandValue start;
    std::vector<int> pack;  // ranks, in the order drawn
    HandValue end;
    std::size_t drawn;
  };
  // The two aces go {22, 2}, {12, 1}, then with the 5 {17, 1}, with the 10 {27, 1}, and end at
  // {17, 0}. Most packs hold a card more than needed, so one draw too many shows in the count.
  const Case cases[] = {
      {"16 draws a ten and is bust", {16, 0}, {10, 5}, {26, 0}, 1},
      {"ace and six draw on soft 17", {17, 1}, {10, 4}, {17, 0}, 1},
      {"ten and seven stand", {17, 0}, {5}, {17, 0}, 0},
      {"ace and seven stand on soft 18", {18, 1}, {5}, {18, 1}, 0},
      {"two aces count one down, then draw to a soft 17 and on", {22, 2}, {5, 10}, {17, 0}, 2},
      {"small cards to 17", {4, 0}, {2, 3, 2, 6, 9}, {17, 0}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::size_t next = 0;
    // at() throws past the end of the pack, so a dealer who never stops fails the test instead of
    // reading beyond it.
    EXPECT_EQ(playDealer(c.start, [&] { return c.pack.at(next++); }), c.end);
    EXPECT_EQ(next, c.drawn);
  }
}

TEST(DealerRule, SeamStandsOnSoftSeventeenWhileItLives) {
  {
    // The rule holds for this block only: the closing brace destroys the seam and the dealer draws
    // on soft 17 again.
    testing::SoftSeventeenRule stands(false);
    EXPECT_EQ(dealerMove({17, 1}), DealerMove::stand);
    EXPECT_EQ(dealerMove({16, 1}), DealerMove::draw);
  }
  EXPECT_EQ(dealerMove({17, 1}), DealerMove::draw);
}

}  // namespace
}  // namespace blackjack
