#pragma once

#include "base/Clock.h"

namespace blackjack {

// The loudspeaker's device: it turns a frequency and a length into sound and returns at once.
// The order and the timing of sounds are the Speaker's; the device only plays what it is given.
class ToneDevice {
 public:
  virtual ~ToneDevice() = default;
  // False where no device could be opened: the beep then rings the terminal bell and the tones
  // are skipped without taking any time.
  virtual bool ready() const = 0;
  // A square wave of `hz` for `length`, then `silence` of nothing, queued after what plays.
  virtual void play(double hz, Micros length, Micros silence) = 0;
};

}  // namespace blackjack
