#pragma once

#include "base/Key.h"

#include "game/Step.h"

namespace blackjack {

struct Game;

// The two single-key questions of a round.
enum class Question {
  play,       // "JOUEZ"
  insurance,  // "Assurance ?"
};

// Something that follows the rounds without taking part in them: the coach and the session's
// figures. It sees every step the machine runs and every question put to the player; without
// one, none of this runs.
class RoundWatcher {
 public:
  virtual ~RoundWatcher() = default;
  // `step` has just run on the game and named `next`.
  virtual void stepRan(Game& game, Step step, Step next) = 0;
  // The question stands on the table; the game is about to wait for its answer.
  virtual void asked(Game& game, Question question) = 0;
  // The key that answers it is in keyText; the game has not acted on it yet.
  virtual void answered(Game& game, Question question) = 0;
};

// Waits for the key that answers `question`, telling the game's watcher before and after;
// returns it.
Key waitForAnswer(Game& game, Question question);

}  // namespace blackjack
