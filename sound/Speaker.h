#pragma once

// sound/, on wait/: the loudspeaker's timeline, the tones, the tone device port.

#include "base/Clock.h"

namespace blackjack {

class Screen;
class ToneDevice;
class Wait;

// The loudspeaker's timeline: one sound at a time, in the order started. A tone holds the game
// while it sounds and lets it go on as the tone's closing silence starts; the beep is started
// and left to sound; a sound started while another plays waits for it. Where no audio device
// plays, the beep rings the terminal bell and tones are skipped without taking any time.
class Speaker {
 public:
  static constexpr double beepHz = 800;
  static constexpr Micros beepLength{220'000};

  // A tone holds the game through `wait`; the timeline runs on `clock`.
  Speaker(ToneDevice& device, Screen& screen, Wait& wait, Clock& clock);

  void beep();
  void playTone(double hz, Micros length, Micros silence);

 private:
  void waitForQuiet();

  ToneDevice& device_;
  Screen& screen_;
  Wait& wait_;
  Clock& clock_;
  Micros busyUntil_{0};  // when the sound started last, its closing silence included, ends
};

}  // namespace blackjack
