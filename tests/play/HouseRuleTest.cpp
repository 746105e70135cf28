// The dealer's rule is the rules' own: switched through the test seam, the same cards play
// out otherwise at the table.

#include <gtest/gtest.h>

#include "play/PlayTable.h"
#include "rules/DealerRuleSeam.h"

namespace blackjack::testing {
namespace {

// The dealer holds six and ace (a soft 17) against the player's 18, who stands; a four waits on
// top of the pack.
struct SoftSeventeenRound : PlayTable {
  SoftSeventeenRound() {
    bet(10, {spade(6), heart(1), diamond(10), club(8), spade(4)});
    input.type("\r");
    playRound();
  }
};

TEST(HouseRule, DealerDrawsOnSoftSeventeenUnlessTheRuleSaysOtherwise) {
  struct Case {
    const char* name;
    bool dealerDrawsOnSoft17;
    int dealerCards;
    const char* total;
    float change;
  };
  const Case cases[] = {
      {"the house draws the four to 21 and wins", true, 3, " 21 ", -10},
      {"standing on soft 17, the dealer loses to 18", false, 2, " 17 ", 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SoftSeventeenRule rule(c.dealerDrawsOnSoft17);
    SoftSeventeenRound t;
    EXPECT_EQ(t.state().dealerCardCount, c.dealerCards);
    EXPECT_EQ(t.state().balance, c.change);
    // The dealer's total stands right of the dealer's last card.
    const int col = 6 * c.dealerCards - 4 + 7;
    EXPECT_EQ(t.text(5, col, 5), "Total");
    EXPECT_EQ(t.text(7, col, 4), c.total);
    EXPECT_EQ(t.random.left(), c.dealerDrawsOnSoft17 ? 0u : 1u);
  }
}

}  // namespace
}  // namespace blackjack::testing
