#pragma once

#include <vector>

#include "base/TableState.h"
#include "odds/Odds.h"
#include "play/Step.h"

namespace blackjack::coach {

// The cards of the round as the player has seen them: the dealer's up card and the ranks of
// each hand in the order dealt. The record holds only the slots of a few of them, so they are
// followed from the steps that deal them.
class SeenCards {
 public:
  // `step` has just run.
  void stepRan(const TableState& state, Step step);

  // What the player knows at this question: these cards, and the cards gone from the pack in
  // earlier rounds. The dealer's face-down card is unseen, one of the cards left.
  odds::Situation situation(const TableState& state, odds::Moment at) const;

 private:
  odds::Rank dealerUp_ = 0;
  std::vector<odds::Rank> mainHand_;
  std::vector<odds::Rank> secondHand_;
};

}  // namespace blackjack::coach
