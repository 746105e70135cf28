#pragma once

// One round of the real game from a chosen pack: the cards gone from earlier rounds marked,
// the up card, the player's two cards and then the unseen cards in a chosen order, and the
// player's keys. It runs the game's own step machine until the round ends or the game waits
// at a prompt the keys do not answer, and tells what the player knows there.

#include <memory>
#include <string>
#include <vector>

#include "base/Random.h"
#include "game/Game.h"
#include "odds/Odds.h"
#include "support/Fakes.h"

namespace blackjack::testing {

inline int rankOfSlot(int slot) {
  return (slot - 1) % 13 + 1;
}

// Deals the slots it is given in order (the bet's discarded value aside) and notes the hand
// each card goes to.
class DealingSource final : public RandomSource {
 public:
  void seedRandom(std::int64_t) override {}
  double nextRandom() override;

  const Game* game = nullptr;
  std::vector<int> slots;
  std::size_t dealt = 0;
  std::vector<int> hands;  // the hand index of each card dealt
  int discards = 0;
};

// The cards dealt in the round so far, in order, and the hand each went to (1 the dealer).
struct DealtCard {
  int slot;
  int hand;
};

// What the player knows at a prompt: the up card, the hands as the cards went to them (the
// dealer's second card unseen), and the cards gone before the round.
odds::Situation knownAt(const TableState& state, const std::vector<DealtCard>& dealt,
                        const odds::RankCounts& gone, odds::Moment at);

struct RoundStop {
  bool atPrompt = false;
  float balance = 0;          // the change so far, in bets (the bet is 1)
  std::size_t cardsUsed = 0;  // slots taken from the dealing order
  odds::Situation situation;  // at a prompt: what the player knows
};

struct PackSetup {
  std::vector<int> gone;  // slots dealt in earlier rounds
  int up = 0;
  int first = 0;
  int second = 0;
};

// Plays one round: `order` is the hole card and the cards after the opening, `keys` the
// answers at the insurance question and the prompts ('\r' stands).
RoundStop playRound(const PackSetup& setup, const std::vector<int>& order, const std::string& keys);

}  // namespace blackjack::testing
