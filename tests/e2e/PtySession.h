#pragma once

// A program run in a pseudo-terminal under a terminal emulator: what the program writes is fed
// to the emulator, and a test reads back the glyphs and colours a person would see (now, or at
// any earlier step), types keys, sends signals, resizes the window and collects the exit
// status. Nothing here spins: every wait sleeps in poll() on the terminal and on the child's
// pidfd.

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "Emulator.h"
#include "ScreenImage.h"

namespace blackjack::e2e {

using std::chrono::milliseconds;

// Long enough for a loaded machine to start a program and draw a screen (CI machines shared
// with other jobs have run these tests fifteen times slower than a quiet one); a test that
// passes never waits this long.
inline constexpr milliseconds kGenerousTimeout{60'000};

struct SessionOptions {
  // TERM=xterm-256color, LANG=C.UTF-8, PATH and HOME as the tests have them, and
  // XDG_STATE_HOME in a scratch folder kept for the whole test program.
  static std::vector<std::string> defaultEnvironment();

  int rows = 25;
  int columns = 80;
  // NAME=value entries: the whole environment of the program (TERM first).
  std::vector<std::string> environment = defaultEnvironment();
  // As xterm does: the terminal takes the size the program asks for (CSI 8 ; rows ; columns t)
  // and resizes its window. Otherwise, as most terminals do by default, it ignores the request.
  bool honourSizeRequests = false;
};

class PtySession {
 public:
  using Step = Emulator::Step;
  using Condition = Emulator::Condition;

  // Starts `program` (a path) with `arguments` on a new terminal of the given size.
  PtySession(const std::string& program, const std::vector<std::string>& arguments,
             const SessionOptions& options = {});
  // Runs `script` with /bin/sh -c.
  static PtySession shell(const std::string& script, const SessionOptions& options = {});
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;
  // Kills the program if it still runs.
  ~PtySession();

  pid_t pid() const { return pid_; }
  // The screen and its history.
  const Emulator& terminal() const { return emulator_; }
  ScreenImage screen() const { return emulator_.screen(); }
  Step now() const { return emulator_.now(); }

  // Reads the terminal until `condition` holds for the screen at `from` or at any step after
  // it (a state shown only for a moment counts) and returns the first such step; nothing if
  // the timeout passed or the program's output ended first.
  std::optional<Step> waitUntil(const Condition& condition,
                                milliseconds timeout = kGenerousTimeout);
  std::optional<Step> waitUntil(const Condition& condition, Step from,
                                milliseconds timeout = kGenerousTimeout);
  // Reads the terminal until `done` holds (tried after every read), or the timeout passes.
  bool waitFor(const std::function<bool()>& done, milliseconds timeout = kGenerousTimeout);
  // Waits until `text` is on the screen (at `row`, `column` when given); a failure carries a
  // dump of the screen.
  ::testing::AssertionResult waitForText(std::string_view text,
                                         milliseconds timeout = kGenerousTimeout);
  ::testing::AssertionResult waitForTextAt(int row, int column, std::string_view text,
                                           milliseconds timeout = kGenerousTimeout);

  // Input, as a terminal sends it.
  void send(std::string_view bytes);
  void sendSignal(int signal);
  // Sets the window size; the kernel sends the program SIGWINCH.
  void resize(int rows, int columns);
  // Closes the terminal, as when its window is closed: the program gets a hang-up.
  void hangUp();

  // Waits for the program to end and takes in the rest of its output. Returns its status as a
  // shell gives it, the exit code or 128 + the signal that killed it; nothing if it still runs
  // after the timeout.
  std::optional<int> waitForExit(milliseconds timeout = kGenerousTimeout);
  std::optional<int> exitStatus() const { return exitStatus_; }

 private:
  // Sleeps until output or the program's end arrives (or the timeout) and takes it in.
  // Returns false once nothing more can ever arrive.
  bool pump(milliseconds timeout);
  void readTerminal();
  void reap();

  Emulator emulator_;
  bool honourSizeRequests_ = false;
  std::size_t sizeRequestsHonoured_ = 0;
  pid_t pid_ = -1;
  int master_ = -1;
  int pidfd_ = -1;
  bool outputOpen_ = false;  // the terminal can still bring output
  std::optional<int> exitStatus_;
};

}  // namespace blackjack::e2e
