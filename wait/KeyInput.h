#pragma once

#include <optional>

#include "base/Clock.h"
#include "base/Key.h"

namespace blackjack {

// Where keys come from: the terminal, or a script in the tests.
class KeyInput {
 public:
  virtual ~KeyInput() = default;
  // Sleeps until a key arrives or the clock reaches the deadline (no deadline: wait for a key).
  // Returns the key, or nothing at the deadline or when woken early (the coach's numbers are
  // in, to be shown). Never spins.
  virtual std::optional<Key> nextKey(std::optional<Micros> deadline) = 0;
};

}  // namespace blackjack
