#pragma once

namespace blackjack {

struct Game;

void scoreCard(Game& game);       // cardPoints of cardIndex; an ace adds a soft ace to handIndex
void dealCard(Game& game);        // draw, score into handIndex, show unless it is the hole card
void scoreSplitCard(Game& game);  // the card becomes the only card of handIndex
void convertSoftAce(Game& game, int hand);  // one soft ace of the hand counts 1 from now on

}  // namespace blackjack
