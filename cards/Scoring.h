#pragma once

namespace blackjack {

struct TableState;

// The hands of the state record, counted by the rules of rules/Hand.h. Each takes the hand and
// the card's rank, and returns the card's points.

int scoreCard(TableState& s, int hand, int rank);       // an ace adds a soft ace to the hand
int addCardToHand(TableState& s, int hand, int rank);   // scoreCard, its points onto the total
int scoreSplitCard(TableState& s, int hand, int rank);  // the card becomes the hand's only card
void convertSoftAce(TableState& s, int hand);  // one soft ace of the hand counts 1 from now on

}  // namespace blackjack
