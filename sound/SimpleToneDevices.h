#pragma once

#include "sound/ToneDevice.h"

namespace blackjack {

// No audio device: the beep rings the terminal bell, tones are skipped.
class NoToneDevice final : public ToneDevice {
 public:
  bool ready() const override { return false; }
  bool play(double, Micros, Micros) override { return false; }
};

// Sound off: nothing is heard and nothing waits, as the tones are with F10 off; the beep is
// silent too.
class SilentToneDevice final : public ToneDevice {
 public:
  bool ready() const override { return false; }
  bool bellStandsIn() const override { return false; }
  bool play(double, Micros, Micros) override { return false; }
};

}  // namespace blackjack
