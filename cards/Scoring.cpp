#include "cards/Scoring.h"

#include "cards/Deck.h"
#include "display/CardFace.h"
#include "game/Game.h"

namespace blackjack {

void scoreCard(Game& game) {
  TableState& s = game.state;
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

void dealCard(Game& game) {
  TableState& s = game.state;
  drawCard(game);
  scoreCard(game);
  s.handTotal[s.handIndex] += s.cardPoints;
  // The dealer's hole card counts at once but stays face down; its back is drawn apart.
  if (s.hideNextCard != 0) {
    s.hideNextCard = 0;
    return;
  }
  drawCardFace(game);
}

void scoreSplitCard(Game& game) {
  TableState& s = game.state;
  scoreCard(game);
  s.playerCardCount = 2;
  s.handTotal[s.handIndex] = s.cardPoints;
}

void convertSoftAce(Game& game, int hand) {
  game.state.handTotal[hand] -= 10;
  --game.state.softAces[hand];
}

}  // namespace blackjack
