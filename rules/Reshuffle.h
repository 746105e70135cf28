#pragma once

#include <algorithm>

#include "base/DeckSize.h"

namespace blackjack {

// Picks of one draw that land on dealt cards before the dealer gathers the pack again.
inline constexpr int missesBeforeReshuffle = 50;

constexpr bool reshuffleDue(int misses) {
  return misses >= missesBeforeReshuffle;
}

// One pick from a random value in [0, 1): a slot 1..52, or 0, which is picked again without
// counting as a miss. A value outside [0, 1) still lands on the pack.
constexpr int pickSlot(double random) {
  return std::clamp(static_cast<int>((deckSize + 1) * random), 0, deckSize);
}

// A slot's deal mark after a reshuffle in round `round`: the cards on the table in this round
// stay out, the face-down card among them; every other card is back in the pack (0).
constexpr int markAfterReshuffle(int mark, int round) {
  return mark == round ? mark : 0;
}

}  // namespace blackjack
