#pragma once

// simulation/, on odds/, rules/ and base/: rounds of this game played fast, without a table,
// by the rules' own functions, dealt as the game deals them.

#include <array>

#include "base/DeckSize.h"
#include "base/Random.h"
#include "odds/Odds.h"

namespace blackjack::simulation {

// The pack as the game keeps it: each slot marked with the round it was dealt in, drawn by the
// rules' draw from the game's random source, so that a seed deals the cards the table deals.
class Pack {
 public:
  explicit Pack(RandomSource& random) : random_(random) {}

  // The next round: its number, every card back when `fresh` (as a bet of 0 at the table
  // releases them), and the one value the bet of 1 discards.
  void newRound(bool fresh);
  // A card from the pack, its slot; the 50th miss of a draw reshuffles first.
  int draw();

  // Cards out of the pack from earlier rounds, by rank.
  odds::RankCounts gone() const;
  // Each slot's mark: 0 in the pack, otherwise the round it was dealt in.
  const std::array<int, deckSize>& marks() const { return marks_; }
  int round() const { return round_; }
  long reshuffles() const { return reshuffles_; }

 private:
  RandomSource& random_;
  std::array<int, deckSize> marks_{};
  int round_ = 0;
  int misses_ = 0;
  long reshuffles_ = 0;
};

}  // namespace blackjack::simulation
