#include "cards/Scoring.h"

#include "game/Game.h"

namespace blackjack {

void scoreCard(Game&) {}
void dealCard(Game&) {}
void scoreSplitCard(Game&) {}
void convertSoftAce(Game&, int) {}

}  // namespace blackjack
