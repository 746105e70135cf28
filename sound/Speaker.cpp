#include "sound/Speaker.h"

#include "display/Screen.h"
#include "sound/Keyboard.h"
#include "sound/ToneDevice.h"

namespace blackjack {

Speaker::Speaker(ToneDevice& device, Screen& screen, Keyboard& keyboard)
    : device_(device), screen_(screen), keyboard_(keyboard) {}

void Speaker::waitForQuiet() {
  if (keyboard_.clock().now() < busyUntil_) keyboard_.holdUntil(busyUntil_);
}

void Speaker::beep() {
  if (device_.ready()) {
    waitForQuiet();
    const Micros start = keyboard_.clock().now();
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
  keyboard_.present();
  const Micros start = keyboard_.clock().now();
  if (!device_.play(hz, length, silence)) return;
  keyboard_.holdUntil(start + length);
  busyUntil_ = start + length + silence;
}

}  // namespace blackjack
