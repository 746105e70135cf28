#pragma once

#include "game/Step.h"

namespace blackjack {

struct Game;

// The player's hands: each card, the "JOUEZ" prompt and its choices, the split, the end of a
// hand and the five-card win.
Step nextPlayerCard(Game& game);
Step nextPlayerCardPlaced(Game& game);  // nextPlayerCard with the card count already set
Step afterPlayerCard(Game& game);
Step playerPrompt(Game& game);
Step splitHands(Game& game);
Step endOfHand(Game& game);
Step secondSplitHand(Game& game);
Step fiveCardWin(Game& game);

}  // namespace blackjack
