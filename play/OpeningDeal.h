#pragma once

#include "game/Step.h"

namespace blackjack {

struct Game;

// The opening deal and what is settled before the player plays: the player's natural, the
// insurance and the dealer's natural. payBonus also pays the five-card win.
Step openingDeal(Game& game);
Step playerNaturalCheck(Game& game);
Step offerInsurance(Game& game);
Step dealerNaturalCheck(Game& game);
Step payBonus(Game& game);

}  // namespace blackjack
