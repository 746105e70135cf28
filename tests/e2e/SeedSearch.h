#pragma once

// Finding seeds by playing them: a test that needs a certain deal takes the seeds whose first
// round brings it, so that it follows the game's own dealing whatever that is. The search is
// bounded, goes only as far as the test asks, and is quick with the shortest pause.

#include <cstddef>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "GameSession.h"

namespace blackjack::e2e {

class SeedSearch {
 public:
  // `fits` gets each game at its first bet prompt.
  explicit SeedSearch(std::function<bool(GameSession&)> fits, int lastSeed = 200)
      : fits_(std::move(fits)), lastSeed_(lastSeed) {}

  // The seed that is the `n`th (from 0) to fit, the search going on from where it stopped;
  // nothing once the seeds up to the last have run out or a game does not start.
  std::optional<int> seed(std::size_t n);

 private:
  std::function<bool(GameSession&)> fits_;
  int lastSeed_;
  int tried_ = 0;
  std::vector<int> found_;
};

// From the bet prompt: bets 10 and declines the insurance if it is offered. Whether a JOUEZ
// prompt then waits (no natural ended the round).
bool reachFirstChoice(GameSession& game);
// The cards of the hand whose JOUEZ prompt waits, as they stood when it became whole.
std::vector<Card> handAtPrompt(const GameSession& game);

}  // namespace blackjack::e2e
