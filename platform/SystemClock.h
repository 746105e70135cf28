#pragma once

#include "base/Clock.h"

namespace blackjack::platform {

// Game time from the monotonic clock, less the time the game was held (suspended, or on a
// terminal too small for the table), so a pause goes on where it stopped.
class SystemClock final : public Clock {
 public:
  Micros now() override;
  int secondsOfMinute() override;
  // The game was held for this long: game time does not count it.
  void held(Micros length) { heldTotal_ += length; }
  // Monotonic time without the held correction, for measuring a hold.
  static Micros monotonic();

 private:
  Micros heldTotal_{0};
};

}  // namespace blackjack::platform
