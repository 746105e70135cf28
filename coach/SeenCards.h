#pragma once

#include <array>
#include <optional>
#include <vector>

#include "game/RoundEvent.h"
#include "odds/Odds.h"

namespace blackjack::coach {

// The cards of the session as the player has seen them, followed from what the round tells:
// the dealer's up card and the ranks of each hand in the order dealt, whether the hands were
// split or doubled, and the cards gone from the pack in earlier rounds.
class SeenCards {
 public:
  void happened(const RoundEvent& event);

  // The question the card just dealt brings, if one follows it: none after a bust, a double,
  // a natural or a five-card win, nor for a hand of one card. With an ace up the player's
  // second card brings the insurance question first.
  std::optional<odds::Moment> questionAfter(const CardDealt& card) const;

  // What the player knows at a question on `hand` (mainHand, or secondHand for a split's second
  // hand): these cards, and the cards gone in earlier rounds. The dealer's face-down card is
  // unseen, one of the cards left.
  odds::Situation situation(odds::Moment at, int hand) const;

 private:
  std::vector<odds::Rank>& cardsOf(int hand);
  const std::vector<odds::Rank>& cardsOf(int hand) const;
  void startRound();

  odds::Rank dealerUp_ = 0;
  std::vector<odds::Rank> mainHand_;
  std::vector<odds::Rank> secondHand_;
  bool split_ = false;
  bool mainDoubled_ = false;
  bool secondDoubled_ = false;
  odds::RankCounts gone_{};     // seen in earlier rounds, and not gathered back since
  odds::RankCounts inRound_{};  // seen in the round in play
};

}  // namespace blackjack::coach
