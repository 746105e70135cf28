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

// One draw from a pack of deal marks: picks (`nextRandom` gives each value) until one lands on a
// card still in the pack (`inPack`), and returns its slot. A pick of 0 is picked again and is no
// miss; every other pick of a dealt card is counted in `misses`, and the 50th of the draw calls
// `reshuffle` (with `misses` back at 0), which puts the cards back, before the draw goes on.
// Taking the card (its mark) is the caller's; `misses` is 0 again when the draw ends.
template <typename NextRandom, typename InPack, typename Reshuffle>
int drawSlot(int& misses, NextRandom&& nextRandom, InPack&& inPack, Reshuffle&& reshuffle) {
  for (;;) {
    if (reshuffleDue(misses)) {
      misses = 0;
      reshuffle();
    }
    int slot = 0;
    do {
      slot = pickSlot(nextRandom());
    } while (slot == 0);
    if (inPack(slot)) {
      misses = 0;
      return slot;
    }
    ++misses;
  }
}

// A slot's deal mark after a reshuffle in round `round`: the cards on the table in this round
// stay out, the face-down card among them; every other card is back in the pack (0).
constexpr int markAfterReshuffle(int mark, int round) {
  return mark == round ? mark : 0;
}

}  // namespace blackjack
