#pragma once

namespace blackjack::platform {

// Wakes the game's key wait from another thread (the coach's worker, its numbers in), so that
// the wait presents them: a pipe the terminal's wait polls beside the keys. Any thread may
// wake it; a wake that comes while one is pending merges with it.
class WakeUp {
 public:
  // Throws std::system_error if the pipe cannot be made.
  WakeUp();
  ~WakeUp();
  WakeUp(const WakeUp&) = delete;
  WakeUp& operator=(const WakeUp&) = delete;

  void wake() const;
  // What the wait polls.
  int fd() const { return read_; }
  // Takes the pending wakes; whether there were any.
  bool take() const;

 private:
  int read_ = -1;
  int write_ = -1;
};

}  // namespace blackjack::platform
