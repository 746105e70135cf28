#pragma once

#include "sound/ToneDevice.h"

namespace blackjack {

// No audio device: the beep rings the terminal bell, tones are skipped.
class NoToneDevice final : public ToneDevice {
 public:
  bool ready() const override { return false; }
  void play(double, Micros, Micros) override {}
};

// Sound off: every sound keeps its time on the loudspeaker's timeline but nothing is heard.
class SilentToneDevice final : public ToneDevice {
 public:
  bool ready() const override { return true; }
  void play(double, Micros, Micros) override {}
};

}  // namespace blackjack
