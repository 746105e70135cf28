#include "sound/Speaker.h"

#include "display/Screen.h"
#include "sound/ToneDevice.h"
#include "wait/Wait.h"

namespace blackjack {

Speaker::Speaker(ToneDevice& device, Screen& screen, Wait& wait, Clock& clock)
    : device_(device), screen_(screen), wait_(wait), clock_(clock) {}

void Speaker::waitForQuiet() {
  if (clock_.now() < busyUntil_) wait_.holdUntil(busyUntil_);
}

void Speaker::beep() {
  if (!device_.ready()) {
    screen_.bell();
    return;
  }
  waitForQuiet();
  busyUntil_ = clock_.now() + beepLength;
  device_.play(beepHz, beepLength, Micros{0});
}

void Speaker::playTone(double hz, Micros length, Micros silence) {
  // A tone marks a moment the game waits at: what it marks is on the screen as it sounds, and
  // already there while the device is first made ready, which can take a while.
  wait_.present();
  if (!device_.ready()) return;
  waitForQuiet();
  // The timeline counts from the start, so a wait that wakes late does not push it back.
  const Micros start = clock_.now();
  device_.play(hz, length, silence);
  wait_.holdUntil(start + length);
  busyUntil_ = start + length + silence;
}

}  // namespace blackjack
