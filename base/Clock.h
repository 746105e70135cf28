#pragma once

#include <chrono>

namespace blackjack {

using Micros = std::chrono::microseconds;

// The game's clock: monotonic game time and the time of day's seconds. Waiting is not the
// clock's business; the key input sleeps until a key or a deadline on this clock.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual Micros now() = 0;           // monotonic; stands still while the game is held
  virtual int secondsOfMinute() = 0;  // the wall clock's seconds, 0..59
};

}  // namespace blackjack
