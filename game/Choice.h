#pragma once

#include <optional>

#include "base/Key.h"
#include "base/TableState.h"

namespace blackjack {

// The two single-key questions of a round.
enum class Question {
  play,       // "JOUEZ"
  insurance,  // "Assurance ?"
};

// What the player answers a question with. A key is read as a choice here and nowhere else.
enum class Choice {
  takeCard,         // C
  doubleDown,       // D
  split,            // P
  stand,            // Return or 0
  takeInsurance,    // O
  refuseInsurance,  // any other key at the insurance question
};

// The choice `key` makes at `question`; nothing for a key the question does not take (it
// beeps and the question stays).
std::optional<Choice> choiceOf(Question question, Key key);

// The record's `action` for a choice at "JOUEZ".
Action actionOf(Choice choice);

}  // namespace blackjack
