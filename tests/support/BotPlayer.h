#pragma once

#include <cstdint>
#include <deque>
#include <functional>

#include "support/Fakes.h"

namespace blackjack {
struct Game;
}

namespace blackjack::testing {

// A player for long runs: whenever the game waits for a key it answers, typing a bet line
// while the cursor shows (the bet entry) and a decision key otherwise, each chosen by `choose`
// (a number below the bound it is given). Once `rounds` rounds have begun it types "FIN".
// Waits with a deadline pass with no key, on the virtual clock.
class BotPlayer final : public KeyInput {
 public:
  using Chooser = std::function<unsigned(unsigned bound)>;

  BotPlayer(VirtualClock& clock, int rounds, Chooser choose);

  // The game it plays: built after its input, so it is given here.
  void watch(const Game& game) { game_ = &game; }

  std::optional<Key> nextKey(std::optional<Micros> deadline) override;

 private:
  void typeBet();
  void typeDecision();

  VirtualClock& clock_;
  const Game* game_ = nullptr;
  int rounds_;
  Chooser choose_;
  std::deque<Key> typing_;
};

}  // namespace blackjack::testing
