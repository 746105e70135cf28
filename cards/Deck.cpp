#include "cards/Deck.h"

#include "game/Game.h"

namespace blackjack {

void buildDeck(Game&) {}
void drawCard(Game&) {}
void releaseAllCards(Game&) {}

}  // namespace blackjack
