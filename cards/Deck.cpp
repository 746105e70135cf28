/*
 * Keeps the pack as one mark per slot, 0 for free, otherwise the round that dealt it. Drawing sets
 * a mark and releasing zeroes it, while the ranks stay put.
 */
#include "cards/Deck.h"

#include "base/Random.h"
#include "base/TableState.h"
#include "rules/Hand.h"
#include "rules/Reshuffle.h"

namespace blackjack {

void buildDeck(TableState& s) {
  s.dealtInRound.fill(0);
  for (int slot = 1; slot <= deckSize; ++slot)
    s.deckRank[slot] = rankOfSlot(slot);
}

int drawCard(TableState& s, RandomSource& random, const std::function<void()>& gathered) {
  const int slot = drawSlot(
      s.drawMisses, [&random] { return random.nextRandom(); },
      [&s](int picked) { return s.dealtInRound[picked] == 0; },
      [&] {
        for (int each = 1; each <= deckSize; ++each)
          s.dealtInRound[each] = markAfterReshuffle(s.dealtInRound[each], s.roundNumber);
        gathered();
      });
  // Needs a nonzero roundNumber: a mark of 0 reads as free, so the same card could be drawn again.
  s.dealtInRound[slot] = s.roundNumber;
  return slot;
}

void releaseAllCards(TableState& s) {
  s.dealtInRound.fill(0);
  s.drawMisses = 0;
}

}  // namespace blackjack
