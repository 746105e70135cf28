#pragma once

// wait/, on display/: the one place every wait goes through, the key input port, readLine.

#include <deque>
#include <functional>
#include <optional>

#include "base/Clock.h"
#include "base/Key.h"

namespace blackjack {

class Console;
class KeyInput;
class Screen;

// The one place every wait of the game goes through: the key waits, the pauses, the short wait
// after a player card and the time a sound holds the game. A wait first presents the console
// to the screen (the only moment output is flushed), then sleeps in the key input until a key
// or its deadline. F10, once the toggle is installed, never reaches the game as a key: it flips
// soundOn at once while the game waits for a key or pauses, and at the end while a line is
// typed or a sound holds the game. Keys that arrive while the game is not reading keys are
// kept for the next key read, as a keyboard buffer would keep them.
class Wait {
 public:
  static constexpr std::size_t typeAheadLimit = 15;  // a PC keyboard buffer holds 15 keys

  Wait(Console& console, Screen& screen, KeyInput& input, Clock& clock, int& soundOn);

  // From now on F10 flips soundOn instead of arriving as a key.
  void installSoundToggle() { toggleInstalled_ = true; }
  // Waits for one key and returns it as decoded (F10 never comes here once the toggle is in).
  Key waitKey();
  // The next key of a typed line, Return as 13. An F10 meanwhile flips soundOn at endLine().
  Key lineKey();
  void endLine();
  // Waits `length`; F10 flips at once, other keys are kept.
  void pause(Micros length);
  // A sound holds the game until `deadline`; F10 flips when it ends, other keys are kept.
  void holdUntil(Micros deadline);
  // Between two steps of the game: takes in the keys already typed, F10 flipping at once.
  void honourPending();

  // Shows the console as it stands, without waiting.
  void present();
  // Called on the game's thread before each present: what was worked out away from it (the
  // coach's numbers) is drawn then, and a wake-up of the key input brings the wait here.
  void beforePresent(std::function<void()> draw) { beforePresent_ = std::move(draw); }

 private:
  enum class Toggle { now, later };
  // One key from the input, or nothing at the deadline; F10 is taken out here.
  std::optional<Key> take(std::optional<Micros> deadline, Toggle toggle);
  // The next key for the game: a kept one first, else one from the input.
  Key nextKey(Toggle toggle);
  void waitUntil(Micros deadline, Toggle toggle);
  void keep(Key key);
  // Runs the flip of a pending F10 press, if there is one.
  void honourToggle();
  void toggleSound();

  Console& console_;
  Screen& screen_;
  KeyInput& input_;
  Clock& clock_;
  int& soundOn_;
  bool toggleInstalled_ = false;
  bool togglePending_ = false;
  std::deque<Key> typedAhead_;
  std::function<void()> beforePresent_;
};

}  // namespace blackjack
