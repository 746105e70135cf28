#include "cards/Deck.h"

#include <algorithm>

#include "display/Table.h"
#include "game/Game.h"

namespace blackjack {

namespace {

// Misses within one draw that make the dealer gather the pack again.
constexpr int missesBeforeReshuffle = 50;

// One pick: a slot 1..52, or 0, which is picked again without counting as a miss.
int pickSlot(Game& game) {
  const auto pick = static_cast<int>(53 * game.random.nextRandom());
  // A source that strays outside [0, 1) must still land on a slot of the pack.
  return std::clamp(pick, 0, deckSize);
}

// Every card but those on the table in this round goes back into the pack, while the dealer
// says so on the message row for one pause.
void reshuffle(Game& game) {
  TableState& s = game.state;
  for (int slot = 1; slot <= deckSize; ++slot) {
    if (s.dealtInRound[slot] != s.roundNumber) s.dealtInRound[slot] = 0;
  }
  s.drawMisses = 0;
  game.console.placeCursor(9, 18);
  game.console.printLine("*Je melange  *");
  pause(game);
  game.console.placeCursor(9, 18);
  game.console.printLine("                 ");
}

}  // namespace

void buildDeck(Game& game) {
  TableState& s = game.state;
  s.dealtInRound.fill(0);
  for (int base = 0; base < deckSize; base += 13) {
    for (int rank = 1; rank <= 13; ++rank)
      s.deckRank[base + rank] = rank;
  }
}

void drawCard(Game& game) {
  TableState& s = game.state;
  for (;;) {
    if (s.drawMisses >= missesBeforeReshuffle) reshuffle(game);
    int slot = pickSlot(game);
    while (slot == 0)
      slot = pickSlot(game);
    s.cardIndex = slot;
    if (s.dealtInRound[slot] == 0) break;
    ++s.drawMisses;
  }
  s.drawMisses = 0;
  s.dealtInRound[s.cardIndex] = s.roundNumber;
}

void releaseAllCards(Game& game) {
  game.state.dealtInRound.fill(0);
  game.state.drawMisses = 0;
}

}  // namespace blackjack
