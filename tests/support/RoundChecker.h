#pragma once

#include <string>

#include "base/TableState.h"
#include "game/Step.h"

namespace blackjack {
struct Game;
}

namespace blackjack::testing {

// The invariants of the game that hold between any two steps, checked from outside: the
// console's cells stay in their ranges, the deck's ranks stay fixed and its marks name only
// rounds played, every hand's total matches the cards dealt this round, and the balance moves
// only where a hand, a bonus or an insurance is settled, by exactly that amount.
class RoundChecker {
 public:
  // Takes note of the state before `step` runs.
  void before(const Game& game, Step step);
  // After the step: an empty text when every invariant holds, else what broke.
  std::string after(const Game& game) const;

 private:
  Step step_ = Step::startRound;
  TableState was_;
};

}  // namespace blackjack::testing
