/*
 * Delivers key presses to the game and keeps those typed during a wait for later reads. Waits and
 * reads go through take(), which shows the screen first and swallows F10 once its toggle is
 * installed, flipping the sound at once or marking the flip as pending. A pending flip takes
 * effect in endLine(), so a caller of lineKey() must finish with it.
 */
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
  // A key without a character code becomes two characters, a zero and its scan code.
  return std::string{'\0', static_cast<char>(key.scan)};
}

void Keyboard::toggleSound() {
  soundOn_ = soundOn_ == 1 ? 0 : 1;
}

std::optional<Key> Keyboard::take(std::optional<Micros> deadline, Toggle toggle) {
  for (;;) {
    screen_.present(console_);
    std::optional<Key> key = input_.nextKey(deadline);
    if (!key) return std::nullopt;
    // The deadline is absolute, so a swallowed F10 does not lengthen the wait.
    if (!toggleInstalled_ || *key != keys::f10) return key;
    // Two presses before the flip is honoured merge into one flip.
    if (toggle == Toggle::now) {
      toggleSound();
    } else {
      togglePending_ = true;
    }
  }
}

void Keyboard::keep(Key key) {
  // Once the buffer is full the newest key is dropped and the older ones stay.
  if (typedAhead_.size() < typeAheadLimit) typedAhead_.push_back(key);
}

std::string Keyboard::waitKey() {
  for (;;) {
    if (!typedAhead_.empty()) {
      Key key = typedAhead_.front();
      typedAhead_.pop_front();
      return keyTextOf(key);
    }
    if (auto key = take(std::nullopt, Toggle::now)) return keyTextOf(*key);
  }
}

Key Keyboard::lineKey() {
  for (;;) {
    if (!typedAhead_.empty()) {
      Key key = typedAhead_.front();
      typedAhead_.pop_front();
      return key;
    }
    if (auto key = take(std::nullopt, Toggle::later)) return *key;
  }
}

void Keyboard::endLine() {
  if (togglePending_) toggleSound();
  togglePending_ = false;
}

void Keyboard::waitUntil(Micros deadline, Toggle toggle) {
  while (clock_.now() < deadline) {
    std::optional<Key> key = take(deadline, toggle);
    if (!key) break;
    keep(*key);
  }
}

void Keyboard::pause(Micros length) {
  waitUntil(clock_.now() + length, Toggle::now);
}

void Keyboard::hold(Micros length) {
  waitUntil(clock_.now() + length, Toggle::later);
  endLine();
}

void Keyboard::honourPending() {
  // One time serves as the deadline of every read, so the loop takes what has been typed without
  // waiting for more.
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
