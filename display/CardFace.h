#pragma once

namespace blackjack {

class Console;

// The 7 x 5 face of the card in deck slot `slot` (its suit) of rank `rank`, at the card place
// (cardRow, cardCol).
void drawCardFace(Console& console, int cardRow, int cardCol, int slot, int rank);
// The back of the dealer's face-down card, at its place.
void drawCardBack(Console& console);

}  // namespace blackjack
