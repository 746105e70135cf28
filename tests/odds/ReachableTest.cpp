// Hands the game deals card by card: every card before the last reached a prompt. A natural
// of the opening pair (never after a split), a bust and five cards under 21 stop a hand; five
// or six cards at exactly 21 still get the prompt.

#include "odds/Reachable.h"

#include <gtest/gtest.h>

namespace blackjack::odds {
namespace {

struct Case {
  std::vector<Rank> hand;
  std::vector<Rank> otherHand;
  bool splitSecondHand;
  bool otherHandDoubled;
  bool reachable;
};

TEST(Reachable, EachCardBeforeTheLastReachedAPrompt) {
  const Case cases[] = {
      {{10, 7}, {}, false, false, true},
      {{2, 3, 4, 5, 7}, {}, false, false, true},      // five cards at 21
      {{1, 2, 3, 4, 1, 10}, {}, false, false, true},  // five at 21, a sixth makes 21 again
      {{2, 3, 4, 5, 6, 1}, {}, false, false, false},  // five cards at 20 won already
      {{1, 1, 1, 1, 2, 3, 2, 10}, {}, false, false, false},
      {{1, 13, 5}, {}, false, false, false},  // the opening pair was a natural
      {{1, 13, 5}, {1}, false, false, true},  // after a split, no natural
      {{9, 2, 3, 4, 1, 2}, {9}, false, false, false},
      // The first hand of a split, finished: a stand, a bust on its last card, a double.
      {{8, 3}, {8, 13}, true, false, true},
      {{8, 3}, {8, 13, 5}, true, false, true},
      {{8, 3}, {8, 2, 3, 4, 4, 13}, true, false, true},  // six cards, bust on the sixth
      {{8, 3}, {8, 13, 5, 13}, true, false, false},      // bust at its third card already
      {{8, 3}, {8, 2, 3, 4, 1, 2}, true, false, false},  // five cards under 21 ended the round
      {{8, 3}, {8, 13, 5}, true, true, true},            // doubled and bust
  };
  for (const Case& c : cases) {
    Situation s;
    s.dealerUp = 5;
    s.hand = c.hand;
    s.otherHand = c.otherHand;
    s.splitSecondHand = c.splitSecondHand;
    s.otherHandDoubled = c.otherHandDoubled;
    const std::optional<std::string> why = unreachableHands(s);
    EXPECT_EQ(!why.has_value(), c.reachable)
        << testing::PrintToString(c.hand) << " " << testing::PrintToString(c.otherHand) << " "
        << why.value_or("");
  }
}

}  // namespace
}  // namespace blackjack::odds
