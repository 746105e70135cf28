#pragma once

#include "game/Clock.h"

namespace blackjack {

class Keyboard;
class Screen;
class ToneDevice;

// The loudspeaker's timeline: one sound at a time, in the order started. A tone holds the game
// while it sounds and lets it go on as the tone's closing silence starts; the beep is started
// and left to sound; a sound started while another plays waits for it. Where no audio device
// plays, the beep rings the terminal bell and tones are skipped without taking any time.
class Speaker {
 public:
  static constexpr double beepHz = 800;
  static constexpr Micros beepLength{220'000};

  Speaker(ToneDevice& device, Screen& screen, Keyboard& keyboard);

  void beep();
  void playTone(double hz, Micros length, Micros silence);

 private:
  void waitForQuiet();

  ToneDevice& device_;
  Screen& screen_;
  Keyboard& keyboard_;
  Micros busyUntil_{0};  // when the sound started last, its closing silence included, ends
};

}  // namespace blackjack
