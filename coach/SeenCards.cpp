/*
 * Turns the events of a round into what the player can see on the table, and builds from it the
 * situation put to the odds engine. happened() fills the hands and the counts by rank;
 * questionAfter() and situation() only read them, so a card must go through happened() before
 * either is asked about it.
 */
#include "coach/SeenCards.h"

#include "base/TableState.h"

namespace blackjack::coach {

void SeenCards::happened(const RoundEvent& event) {
  std::visit(Overloaded{
                 [this](const BetAccepted&) { startRound(); },
                 [this](const CardDealt& card) {
                   // A face-down card leaves no trace here: HoleCardTurned counts it later, and
                   // counting it now as well would count it twice.
                   if (!card.faceUp) return;
                   ++inRound_[card.rank];
                   if (card.hand != dealerHand) {
                     cardsOf(card.hand).push_back(card.rank);
                   } else if (dealerUp_ == 0) {
                     // Zero stands for no up card yet, so only the dealer's first face-up card
                     // lands here; later ones are just counted.
                     dealerUp_ = card.rank;
                   }
                 },
                 [this](const HoleCardTurned& hole) { ++inRound_[hole.rank]; },
                 // The cards of this round stay on the table; the hole card comes in with
                 // them when it is turned.
                 [this](const PackGathered&) { gone_ = {}; },
                 [this](const PairSplit&) {
                   // The second card becomes the second hand's first; the main hand's new
                   // second card is dealt next.
                   split_ = true;
                   // Taken before the cut below: after it, back() would give the first card.
                   secondHand_ = {mainHand_.back()};
                   mainHand_.resize(1);
                 },
                 [this](const Doubled& doubled) {
                   (doubled.hand == secondHand ? secondDoubled_ : mainDoubled_) = true;
                 },
                 [this](const RoundEnded&) {
                   for (std::size_t rank = 0; rank < gone_.size(); ++rank)
                     gone_[rank] += inRound_[rank];
                   inRound_ = {};
                 },
                 [](const auto&) {},
             },
             event);
}

// gone_ is left alone, since it runs across rounds.
void SeenCards::startRound() {
  dealerUp_ = 0;
  mainHand_.clear();
  secondHand_.clear();
  split_ = mainDoubled_ = secondDoubled_ = false;
  inRound_ = {};
}

std::vector<odds::Rank>& SeenCards::cardsOf(int hand) {
  return hand == secondHand ? secondHand_ : mainHand_;
}

const std::vector<odds::Rank>& SeenCards::cardsOf(int hand) const {
  return hand == secondHand ? secondHand_ : mainHand_;
}

std::optional<odds::Moment> SeenCards::questionAfter(const CardDealt& card) const {
  if (!card.faceUp || card.hand == dealerHand) return std::nullopt;
  const std::vector<odds::Rank>& cards = cardsOf(card.hand);
  if (cards.size() < 2) return std::nullopt;
  HandValue value;
  for (const odds::Rank rank : cards)
    value = withCard(value, rank);
  // The opening's two cards: only they can be a natural, and with an ace up the insurance is
  // asked before anything else.
  const bool opening = !split_ && cards.size() == 2;
  if (opening && isNatural(value)) return std::nullopt;
  const int total = softAcesCountedDown(value).total;
  const bool doubled = card.hand == secondHand ? secondDoubled_ : mainDoubled_;
  const int count = static_cast<int>(cards.size());
  if (isBust(total) || doubled || winsOnFiveCards(count, total)) return std::nullopt;
  // An ace up after a third card, or after a split, gives the play question: insurance belongs to
  // the opening only.
  return opening && isAce(dealerUp_) ? odds::Moment::insurance : odds::Moment::play;
}

odds::Situation SeenCards::situation(odds::Moment at, int hand) const {
  odds::Situation seen;
  seen.at = at;
  seen.dealerUp = dealerUp_;
  const bool onSecondHand = hand == secondHand;
  seen.hand = cardsOf(hand);
  if (split_) seen.otherHand = cardsOf(onSecondHand ? mainHand : secondHand);
  seen.splitSecondHand = onSecondHand;
  seen.otherHandDoubled = onSecondHand && mainDoubled_;
  // Earlier rounds only: this round's visible cards go in through the hands and the up card
  // instead.
  seen.gone = gone_;
  return seen;
}

}  // namespace blackjack::coach
