#pragma once

// cards/, on base/ and rules/: the deck and the hands on the state record, the rules they
// follow taken from rules/.

#include <functional>

namespace blackjack {

class RandomSource;
struct TableState;

// The single 52-card pack: each slot's fixed rank and its deal mark.
void buildDeck(TableState& s);  // ranks set, every slot in the pack
// Draws a free slot, marks it with roundNumber and returns it. The fiftieth pick of one draw
// that hits a dealt card gathers every card not on the table in this round back into the pack,
// then calls `gathered` (where the dealer says so) before the draw goes on.
int drawCard(TableState& s, RandomSource& random, const std::function<void()>& gathered);
void releaseAllCards(TableState& s);  // every slot back in the pack, drawMisses 0

}  // namespace blackjack
