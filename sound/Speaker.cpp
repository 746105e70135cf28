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
  if (device_.ready()) {
    waitForQuiet();
    const Micros start = clock_.now();
    if (device_.play(beepHz, beepLength, Micros{0})) {
      busyUntil_ = start + beepLength;
      return;
    }
  }
  // A beep that cannot sound is still heard: the terminal bell stands in for it.
  if (device_.bellStandsIn()) screen_.bell();
}

void Speaker::playTone(double hz, Micros length, Micros silence) {
  // Asking whether the device is ready may open it, which can take a while; only a tone that
  // will sound shows the screen first, so that a skipped tone adds no write of its own to the
  // wait that follows.
  if (!device_.ready()) return;
  waitForQuiet();
  // What the tone marks is on the screen as it starts sounding. The timeline counts from the
  // start, so a wait that wakes late does not push it back.
  wait_.present();
  const Micros start = clock_.now();
  if (!device_.play(hz, length, silence)) return;
  wait_.holdUntil(start + length);
  busyUntil_ = start + length + silence;
}

}  // namespace blackjack
