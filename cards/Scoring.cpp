#include "cards/Scoring.h"

#include "base/TableState.h"
#include "cards/Hands.h"
#include "rules/Hand.h"

namespace blackjack {

int addCardToHand(TableState& s, int hand, int rank) {
  setHandValue(s, hand, withCard(handValue(s, hand), rank));
  return pointsOfRank(rank);
}

int scoreSplitCard(TableState& s, int hand, int rank) {
  // The split step has cleared the hand's soft aces; an ace brings one.
  setHandValue(s, hand, withCard(HandValue{0, s.softAces[hand]}, rank));
  s.playerCardCount = 2;
  return pointsOfRank(rank);
}

void convertSoftAce(TableState& s, int hand) {
  setHandValue(s, hand, countSoftAceDown(handValue(s, hand)));
}

}  // namespace blackjack
