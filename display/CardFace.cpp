#include "display/CardFace.h"

#include "game/Game.h"

namespace blackjack {

void positionCard(Game&) {}
void drawCardFace(Game&) {}
void drawCardBack(Game&) {}

}  // namespace blackjack
