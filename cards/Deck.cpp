#include "cards/Deck.h"

#include <algorithm>

#include "base/Random.h"
#include "base/TableState.h"

namespace blackjack {

namespace {

// Misses within one draw that make the dealer gather the pack again.
constexpr int missesBeforeReshuffle = 50;

// One pick: a slot 1..52, or 0, which is picked again without counting as a miss.
int pickSlot(RandomSource& random) {
  const auto pick = static_cast<int>(53 * random.nextRandom());
  // A source that strays outside [0, 1) must still land on a slot of the pack.
  return std::clamp(pick, 0, deckSize);
}

// Every card but those on the table in this round goes back into the pack.
void reshuffle(TableState& s) {
  for (int slot = 1; slot <= deckSize; ++slot) {
    if (s.dealtInRound[slot] != s.roundNumber) s.dealtInRound[slot] = 0;
  }
  s.drawMisses = 0;
}

}  // namespace

void buildDeck(TableState& s) {
  s.dealtInRound.fill(0);
  for (int base = 0; base < deckSize; base += 13) {
    for (int rank = 1; rank <= 13; ++rank)
      s.deckRank[base + rank] = rank;
  }
}

void drawCard(TableState& s, RandomSource& random, const std::function<void()>& gathered) {
  for (;;) {
    if (s.drawMisses >= missesBeforeReshuffle) {
      reshuffle(s);
      gathered();
    }
    int slot = pickSlot(random);
    while (slot == 0)
      slot = pickSlot(random);
    s.cardIndex = slot;
    if (s.dealtInRound[slot] == 0) break;
    ++s.drawMisses;
  }
  s.drawMisses = 0;
  s.dealtInRound[s.cardIndex] = s.roundNumber;
}

void releaseAllCards(TableState& s) {
  s.dealtInRound.fill(0);
  s.drawMisses = 0;
}

}  // namespace blackjack
