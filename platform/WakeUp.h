#pragma once

namespace blackjack::platform {

// Wakes the game's key wait from another thread (the coach's worker, its numbers in), so that
// the wait presents them. A timer the terminal's wait polls beside the keys, set to ring at
// once: unlike a pipe it is woken and taken without reading or writing a byte, so that what
// the game reads and writes stays what it reads from and writes to the terminal. Any thread
// may wake it; a wake that comes while one is pending merges with it.
class WakeUp {
 public:
  // Throws std::system_error if the timer cannot be made.
  WakeUp();
  ~WakeUp();
  WakeUp(const WakeUp&) = delete;
  WakeUp& operator=(const WakeUp&) = delete;

  void wake() const;
  // What the wait polls.
  int fd() const { return timer_; }
  // Takes the pending wakes, once the poll found one. A wake that comes after this rings
  // again; one that came before is seen by whatever the woken wait looks at next.
  void take() const;

 private:
  int timer_ = -1;
};

}  // namespace blackjack::platform
