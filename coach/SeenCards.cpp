#include "coach/SeenCards.h"

namespace blackjack::coach {

namespace {

odds::Rank rankOf(const TableState& s, int slot) {
  return s.deckRank[slot];
}

// The opening deal marks three slots with the round's number: the up card, the face-down card
// and the player's first card. The up card is the one the record keeps no slot of.
odds::Rank upCardOf(const TableState& s) {
  for (int slot = 1; slot <= deckSize; ++slot) {
    if (s.dealtInRound[slot] == s.roundNumber && slot != s.holeCardIndex &&
        slot != s.firstCardIndex)
      return rankOf(s, slot);
  }
  return 0;
}

}  // namespace

void SeenCards::stepRan(const TableState& s, Step step) {
  switch (step) {
    case Step::openingDeal:
      dealerUp_ = upCardOf(s);
      mainHand_ = {rankOf(s, s.firstCardIndex)};
      secondHand_.clear();
      break;
    case Step::nextPlayerCard:
    case Step::nextPlayerCardPlaced:
      (s.handIndex == secondHand ? secondHand_ : mainHand_).push_back(rankOf(s, s.cardIndex));
      break;
    case Step::splitHands:
      // The second card becomes the second hand's first; the next step deals the main hand's
      // new second card.
      mainHand_ = {rankOf(s, s.firstCardIndex)};
      secondHand_ = {rankOf(s, s.secondCardIndex)};
      break;
    default:
      break;
  }
}

odds::Situation SeenCards::situation(const TableState& s, odds::Moment at) const {
  odds::Situation seen;
  seen.at = at;
  seen.dealerUp = dealerUp_;
  const bool onSecondHand = s.splitState == SplitState::secondHandInPlay;
  seen.hand = onSecondHand ? secondHand_ : mainHand_;
  if (s.splitState != SplitState::none) seen.otherHand = onSecondHand ? mainHand_ : secondHand_;
  seen.splitSecondHand = onSecondHand;
  // A double of the main hand doubled its stake.
  seen.otherHandDoubled = onSecondHand && s.stake[mainHand] > s.bet;
  for (int slot = 1; slot <= deckSize; ++slot) {
    const int mark = s.dealtInRound[slot];
    if (mark != 0 && mark != s.roundNumber) ++seen.gone[rankOf(s, slot)];
  }
  return seen;
}

}  // namespace blackjack::coach
