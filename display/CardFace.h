#pragma once

namespace blackjack {

struct Game;

void positionCard(Game& game);  // cardRow and cardCol of the next card of handIndex
void drawCardFace(Game& game);  // the 7 x 5 face of cardIndex at cardRow, cardCol
void drawCardBack(Game& game);  // the hole-card tone, then the back at the dealer's second place

}  // namespace blackjack
