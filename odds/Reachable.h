#pragma once

// Whether the hands of a situation can have come about card by card as the game deals them:
// every card before the last one given reached a prompt, where the player took another card.
// Pure: no I/O.

#include <optional>
#include <string>

#include "odds/Odds.h"

namespace blackjack::odds {

// Why the game could not have dealt the hand decided on, or after a split the finished first
// hand, as given; nothing when it could. A hand stops at a natural of its two opening cards
// (without a split), at a bust, at five cards or more under 21 (which win the round), and on a
// double; a stand may come at any total, 21 by five or six cards included.
std::optional<std::string> unreachableHands(const Situation& situation);

}  // namespace blackjack::odds
