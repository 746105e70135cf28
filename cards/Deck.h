#pragma once

// cards/, on base/: the deck and scoring, on the state record and the random source alone.

#include <functional>

namespace blackjack {

class RandomSource;
struct TableState;

// The single 52-card pack: each slot's fixed rank and its deal mark.
void buildDeck(TableState& s);  // ranks set, every slot in the pack
// A free slot into cardIndex, marked with roundNumber. The fiftieth pick of one draw that hits
// a dealt card gathers every card not on the table in this round back into the pack, then
// calls `gathered` (where the dealer says so) before the draw goes on.
void drawCard(TableState& s, RandomSource& random, const std::function<void()>& gathered);
void releaseAllCards(TableState& s);  // every slot back in the pack, drawMisses 0

}  // namespace blackjack
