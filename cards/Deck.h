#pragma once

namespace blackjack {

struct Game;

// The single 52-card pack: each slot's fixed rank and its deal mark.
void buildDeck(Game& game);        // ranks set, every slot in the pack
void drawCard(Game& game);         // a free slot into cardIndex, marked with roundNumber
void releaseAllCards(Game& game);  // every slot back in the pack, drawMisses 0

}  // namespace blackjack
