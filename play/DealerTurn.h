#pragma once

#include "game/Step.h"

namespace blackjack {

struct Game;

// The dealer's play, the settlement of each player hand with the dealer's remark, and the end
// of the round.
Step dealerTurn(Game& game);
Step settleHand(Game& game);
Step winHand(Game& game);
Step loseHand(Game& game);
Step afterSettlement(Game& game);
Step endRound(Game& game);

}  // namespace blackjack
