/*
 * Key reads and timed waits both run through take(), which redraws the screen, sleeps in the input
 * and filters out F10 once the toggle is installed. Timed waits queue the other keys they receive,
 * and key reads drain that queue before asking for new input. A deferred F10 stays pending until
 * endLine(), holdUntil(), honourPending() or an immediate take() settles it.
 */
#include "wait/Wait.h"

#include "display/Console.h"
#include "display/Screen.h"
#include "wait/KeyInput.h"

namespace blackjack {

Wait::Wait(Console& console, Screen& screen, KeyInput& input, Clock& clock, int& soundOn)
    : console_(console), screen_(screen), input_(input), clock_(clock), soundOn_(soundOn) {}

void Wait::present() {
  if (beforePresent_) beforePresent_();
  screen_.present(console_);
}

void Wait::toggleSound() {
  soundOn_ = soundOn_ == 1 ? 0 : 1;
}

std::optional<Key> Wait::take(std::optional<Micros> deadline, Toggle toggle) {
  if (toggle == Toggle::now) honourToggle();
  for (;;) {
    present();
    std::optional<Key> key = input_.nextKey(deadline);
    if (!key) return std::nullopt;
    if (!toggleInstalled_ || *key != keys::f10) return key;
    // A press while an earlier one is still pending merges with it: one flip.
    togglePending_ = true;
    if (toggle == Toggle::now) honourToggle();
  }
}

void Wait::honourToggle() {
  if (togglePending_) toggleSound();
  togglePending_ = false;
}

void Wait::keep(Key key) {
  // With 15 keys held, a further one is dropped and the older ones stay.
  if (typedAhead_.size() < typeAheadLimit) typedAhead_.push_back(key);
}

Key Wait::nextKey(Toggle toggle) {
  for (;;) {
    if (!typedAhead_.empty()) {
      const Key key = typedAhead_.front();
      typedAhead_.pop_front();
      return key;
    }
    // With no deadline, an empty result is just an early wake-up, so the loop presents again and
    // keeps waiting.
    if (std::optional<Key> key = take(std::nullopt, toggle)) return *key;
  }
}

Key Wait::waitKey() {
  return nextKey(Toggle::now);
}

Key Wait::lineKey() {
  return nextKey(Toggle::later);
}

void Wait::endLine() {
  honourToggle();
}

void Wait::waitUntil(Micros deadline, Toggle toggle) {
  // The input may wake before the deadline with nothing (a signal); the wait then goes on.
  while (clock_.now() < deadline) {
    if (std::optional<Key> key = take(deadline, toggle)) keep(*key);
  }
}

void Wait::pause(Micros length) {
  waitUntil(clock_.now() + length, Toggle::now);
}

void Wait::holdUntil(Micros deadline) {
  waitUntil(deadline, Toggle::later);
  honourToggle();
}

void Wait::honourPending() {
  honourToggle();
  const Micros now = clock_.now();
  while (std::optional<Key> key = input_.nextKey(now)) {
    // Each press flips directly here, so two cancel out, whereas two during holdUntil() merge into
    // one flip.
    if (toggleInstalled_ && *key == keys::f10) {
      toggleSound();
    } else {
      keep(*key);
    }
  }
}

}  // namespace blackjack
