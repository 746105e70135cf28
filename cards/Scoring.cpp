#include "cards/Scoring.h"

#include "base/TableState.h"

namespace blackjack {

void scoreCard(TableState& s) {
  const int rank = s.deckRank[s.cardIndex];
  if (rank <= 1) {
    s.cardPoints = 11;
    ++s.softAces[s.handIndex];
  } else if (rank <= 10) {
    s.cardPoints = rank;
  } else {
    s.cardPoints = 10;
  }
}

void addCardToHand(TableState& s) {
  scoreCard(s);
  s.handTotal[s.handIndex] += s.cardPoints;
}

void scoreSplitCard(TableState& s) {
  scoreCard(s);
  s.playerCardCount = 2;
  s.handTotal[s.handIndex] = s.cardPoints;
}

void convertSoftAce(TableState& s, int hand) {
  s.handTotal[hand] -= 10;
  --s.softAces[hand];
}

}  // namespace blackjack
