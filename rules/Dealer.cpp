#include "rules/Dealer.h"

#include "rules/DealerRuleSeam.h"

namespace blackjack {

namespace {

// The house draws on a soft 17; only a test's seam says otherwise.
bool dealerDrawsOnSoft17 = true;

}  // namespace

DealerMove dealerMove(HandValue dealer) {
  if (dealer.total < 17) return DealerMove::draw;
  if (dealer.total == 17 && dealer.softAces > 0 && dealerDrawsOnSoft17) return DealerMove::draw;
  if (!isBust(dealer.total)) return DealerMove::stand;
  return dealer.softAces != 0 ? DealerMove::countAceDown : DealerMove::bust;
}

namespace testing {

SoftSeventeenRule::SoftSeventeenRule(bool dealerDraws) : was_(dealerDrawsOnSoft17) {
  dealerDrawsOnSoft17 = dealerDraws;
}

SoftSeventeenRule::~SoftSeventeenRule() {
  dealerDrawsOnSoft17 = was_;
}

}  // namespace testing

}  // namespace blackjack
