#pragma once

#include "rules/Hand.h"

namespace blackjack {

// What the dealer does at a hand: draw on 16 or less and on a soft 17, stand on a hard 17 and
// on 18 to 21, count a soft ace down whenever the total passes 21 (then look again), and
// otherwise it is bust.
enum class DealerMove { draw, stand, countAceDown, bust };
DealerMove dealerMove(HandValue dealer);

// The dealer's hand played out from `dealer`: `draw` gives the next card's rank each time the
// dealer draws (the caller deals it where it goes). Returns the final hand; over 21 is bust.
template <typename Draw>
HandValue playDealer(HandValue dealer, Draw&& draw) {
  for (;;) {
    switch (dealerMove(dealer)) {
      case DealerMove::draw:
        dealer = withCard(dealer, draw());
        break;
      case DealerMove::countAceDown:
        dealer = countSoftAceDown(dealer);
        break;
      case DealerMove::stand:
      case DealerMove::bust:
        return dealer;
    }
  }
}

}  // namespace blackjack
