#pragma once

#include <optional>

#include "game/RoundEvent.h"

namespace blackjack {

struct Game;

// Something that follows the rounds without taking part in them: the coach, the session's
// figures, the history. The round tells it what happened, in order; without one, nothing is
// told.
class RoundWatcher {
 public:
  virtual ~RoundWatcher() = default;
  virtual void happened(const RoundEvent& event) = 0;
};

// Tells the game's watcher, if it has one.
void tell(Game& game, const RoundEvent& event);

// Tells the watcher of the question standing on the table, about the hand in play, then waits
// for the key that answers it (kept in keyText); returns the choice it makes, nothing for a key
// the question does not take.
std::optional<Choice> waitForChoice(Game& game, Question question);

}  // namespace blackjack
