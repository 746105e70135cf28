// The dealer's rule is the rules' own: switched through the test seam, the same cards play
// out otherwise at the table and in the simulator.

#include <gtest/gtest.h>

#include "play/PlayTable.h"
#include "rules/DealerRuleSeam.h"
#include "simulation/Round.h"

namespace blackjack::testing {
namespace {

// The dealer holds six and ace (a soft 17) against the player's 18, who stands; a four waits on
// top of the pack.
const std::vector<int> softSeventeenCards = {spade(6), heart(1), diamond(10), club(8), spade(4)};

struct SoftSeventeenRound : PlayTable {
  SoftSeventeenRound() {
    bet(10, softSeventeenCards);
    input.type("\r");
    playRound();
  }
};

class Stands final : public simulation::Chooser {
 public:
  odds::Choice choose(const simulation::Question&) override { return odds::Choice::rester; }
};

// The same cards dealt to the simulator, after the one value its bet of 1 discards.
struct SimulatedSoftSeventeen {
  SimulatedSoftSeventeen() {
    random.discards(1);
    for (int slot : softSeventeenCards)
      random.values({RiggedRandom::valueOfSlot(slot)});
    simulation::Pack pack(random);
    Stands player;
    result = simulation::playRound(pack, player, false).result;
  }
  RiggedRandom random;
  double result = 0;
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

    const SimulatedSoftSeventeen simulated;
    EXPECT_EQ(simulated.result * 10, c.change);
    EXPECT_EQ(simulated.random.left(), t.random.left());
  }
}

}  // namespace
}  // namespace blackjack::testing
