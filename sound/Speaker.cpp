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
  if (!device_.ready()) {
    screen_.bell();
    return;
  }
  waitForQuiet();
  busyUntil_ = keyboard_.clock().now() + beepLength;
  device_.play(beepHz, beepLength, Micros{0});
}

void Speaker::playTone(double hz, Micros length, Micros silence) {
  // A tone marks a moment the game waits at: what it marks is on the screen as it sounds, and
  // already there while the device is first made ready, which can take a while.
  keyboard_.present();
  if (!device_.ready()) return;
  waitForQuiet();
  // The timeline counts from the start, so a wait that wakes late does not push it back.
  const Micros start = keyboard_.clock().now();
  device_.play(hz, length, silence);
  keyboard_.holdUntil(start + length);
  busyUntil_ = start + length + silence;
}

}  // namespace blackjack
