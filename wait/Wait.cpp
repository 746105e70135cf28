#include "sound/Keyboard.h"

#include "display/Console.h"
#include "display/Screen.h"
#include "sound/KeyInput.h"

namespace blackjack {

Keyboard::Keyboard(Console& console, Screen& screen, KeyInput& input, Clock& clock, int& soundOn)
    : console_(console), screen_(screen), input_(input), clock_(clock), soundOn_(soundOn) {}

std::string keyTextOf(Key key) {
  if (key.code == keys::returnKey.code) return "0";
  if (key.code != 0) return std::string(1, static_cast<char>(key.code));
  return std::string{'\0', static_cast<char>(key.scan)};
}

void Keyboard::present() {
  screen_.present(console_);
}

void Keyboard::toggleSound() {
  soundOn_ = soundOn_ == 1 ? 0 : 1;
}

std::optional<Key> Keyboard::take(std::optional<Micros> deadline, Toggle toggle) {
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

void Keyboard::honourToggle() {
  if (togglePending_) toggleSound();
  togglePending_ = false;
}

void Keyboard::keep(Key key) {
  if (typedAhead_.size() < typeAheadLimit) typedAhead_.push_back(key);
}

Key Keyboard::nextKey(Toggle toggle) {
  for (;;) {
    if (!typedAhead_.empty()) {
      const Key key = typedAhead_.front();
      typedAhead_.pop_front();
      return key;
    }
    if (std::optional<Key> key = take(std::nullopt, toggle)) return *key;
  }
}

std::string Keyboard::waitKey() {
  return keyTextOf(nextKey(Toggle::now));
}

Key Keyboard::lineKey() {
  return nextKey(Toggle::later);
}

void Keyboard::endLine() {
  honourToggle();
}

void Keyboard::waitUntil(Micros deadline, Toggle toggle) {
  // The input may wake before the deadline with nothing (a signal); the wait then goes on.
  while (clock_.now() < deadline) {
    if (std::optional<Key> key = take(deadline, toggle)) keep(*key);
  }
}

void Keyboard::pause(Micros length) {
  waitUntil(clock_.now() + length, Toggle::now);
}

void Keyboard::hold(Micros length) {
  holdUntil(clock_.now() + length);
}

void Keyboard::holdUntil(Micros deadline) {
  waitUntil(deadline, Toggle::later);
  honourToggle();
}

void Keyboard::honourPending() {
  honourToggle();
  const Micros now = clock_.now();
  while (std::optional<Key> key = input_.nextKey(now)) {
    if (toggleInstalled_ && *key == keys::f10) {
      toggleSound();
    } else {
      keep(*key);
    }
  }
}

}  // namespace blackjack
