#include "cards/Deck.h"

#include "base/Random.h"
#include "base/TableState.h"
#include "rules/Hand.h"
#include "rules/Reshuffle.h"

namespace blackjack {

namespace {

void reshuffle(TableState& s) {
  for (int slot = 1; slot <= deckSize; ++slot)
    s.dealtInRound[slot] = markAfterReshuffle(s.dealtInRound[slot], s.roundNumber);
  s.drawMisses = 0;
}

}  // namespace

void buildDeck(TableState& s) {
  s.dealtInRound.fill(0);
  for (int slot = 1; slot <= deckSize; ++slot)
    s.deckRank[slot] = rankOfSlot(slot);
}

int drawCard(TableState& s, RandomSource& random, const std::function<void()>& gathered) {
  int slot = 0;
  for (;;) {
    if (reshuffleDue(s.drawMisses)) {
      reshuffle(s);
      gathered();
    }
    do {
      slot = pickSlot(random.nextRandom());
    } while (slot == 0);
    if (s.dealtInRound[slot] == 0) break;
    ++s.drawMisses;
  }
  s.drawMisses = 0;
  s.dealtInRound[slot] = s.roundNumber;
  return slot;
}

void releaseAllCards(TableState& s) {
  s.dealtInRound.fill(0);
  s.drawMisses = 0;
}

}  // namespace blackjack
