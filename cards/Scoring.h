#pragma once

namespace blackjack {

struct TableState;

// The hands of the state record, counted by the rules of rules/Hand.h.

// The card of `rank` scored into `hand`: its points onto the total, an ace one more soft ace.
// Returns the card's points.
int addCardToHand(TableState& s, int hand, int rank);
// The card of `rank` becomes the only card of `hand` (a split); returns its points.
int scoreSplitCard(TableState& s, int hand, int rank);
void convertSoftAce(TableState& s, int hand);  // one soft ace of the hand counts 1 from now on

}  // namespace blackjack
