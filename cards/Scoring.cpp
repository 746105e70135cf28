#include "cards/Scoring.h"

#include "base/TableState.h"
#include "cards/Hands.h"
#include "rules/Hand.h"

namespace blackjack {

int scoreCard(TableState& s, int hand, int rank) {
  if (isAce(rank)) ++s.softAces[hand];
  return pointsOfRank(rank);
}

int addCardToHand(TableState& s, int hand, int rank) {
  const int points = scoreCard(s, hand, rank);
  s.handTotal[hand] += points;
  return points;
}

int scoreSplitCard(TableState& s, int hand, int rank) {
  // The split step has cleared the hand's soft aces; an ace brings one.
  const int points = scoreCard(s, hand, rank);
  s.playerCardCount = 2;
  s.handTotal[hand] = points;
  return points;
}

void convertSoftAce(TableState& s, int hand) {
  setHandValue(s, hand, countSoftAceDown(handValue(s, hand)));
}

}  // namespace blackjack
