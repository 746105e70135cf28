#pragma once

namespace blackjack {

struct TableState;

void scoreCard(TableState& s);       // cardPoints of cardIndex; an ace adds a soft ace to handIndex
void addCardToHand(TableState& s);   // scoreCard, and its points onto the total of handIndex
void scoreSplitCard(TableState& s);  // the card becomes the only card of handIndex
void convertSoftAce(TableState& s, int hand);  // one soft ace of the hand counts 1 from now on

}  // namespace blackjack
