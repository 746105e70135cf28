#include "sound/Speaker.h"

#include "display/Screen.h"
#include "sound/Keyboard.h"
#include "sound/ToneDevice.h"

namespace blackjack {

Speaker::Speaker(ToneDevice& device, Screen& screen, Keyboard& keyboard)
    : device_(device), screen_(screen), keyboard_(keyboard) {}

void Speaker::waitForQuiet() {
  const Micros now = keyboard_.clock().now();
  if (now < busyUntil_) keyboard_.hold(busyUntil_ - now);
}

void Speaker::beep() {
  if (!device_.ready()) {
    screen_.bell();
    return;
  }
  waitForQuiet();
  device_.play(beepHz, beepLength, Micros{0});
  busyUntil_ = keyboard_.clock().now() + beepLength;
}

void Speaker::playTone(double hz, Micros length, Micros silence) {
  if (!device_.ready()) return;
  waitForQuiet();
  device_.play(hz, length, silence);
  keyboard_.hold(length);
  busyUntil_ = keyboard_.clock().now() + silence;
}

}  // namespace blackjack
