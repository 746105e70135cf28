#pragma once

#include "base/Clock.h"

namespace blackjack {

// The loudspeaker's device: it turns a frequency and a length into sound and returns at once.
// The order and the timing of sounds are the Speaker's; the device only plays what it is given.
class ToneDevice {
 public:
  virtual ~ToneDevice() = default;
  // False where no device could be opened (or it was given up): the beep then rings the
  // terminal bell, unless the player chose silence, and the tones are skipped without taking
  // any time.
  virtual bool ready() const = 0;
  // Whether the terminal bell stands in for the beep where no device plays.
  virtual bool bellStandsIn() const { return true; }
  // A square wave of `hz` for `length`, then `silence` of nothing, queued after what plays.
  // False when the sound could not be written: it is not heard, and the device is given up.
  virtual bool play(double hz, Micros length, Micros silence) = 0;
};

}  // namespace blackjack
