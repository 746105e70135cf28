#pragma once

namespace blackjack {

struct Game;
struct TableState;

// Dealing, the round's own work on the cards: where the next card goes, the draw with the
// dealer's word when the pack is gathered again, the count, and the face on the table.

// The top row and left column of a hand's card, by its number in the hand (from 1).
struct CardPlace {
  int row = 0;
  int col = 0;
};
CardPlace cardPlace(int hand, int count);
void positionCard(TableState& s);  // cardRow and cardCol of the next card of handIndex
// Draws a card (a reshuffle on the way shows "*Je melange  *" for one pause), scores it into
// handIndex and shows its face, unless it is the hole card: that one is counted at once but
// stays face down.
void dealCard(Game& game);
void showCard(Game& game);        // the face of cardIndex at cardRow, cardCol
void revealHoleCard(Game& game);  // the dealer's face-down card turned over, its face on the back

}  // namespace blackjack
