#pragma once

// A program run in a pseudo-terminal under a real terminal emulator (libvterm): what the
// program writes is fed to the emulator, and a test reads back the glyphs and colours a person
// would see, types keys, sends signals, resizes the window and collects the exit status.
//
// The session remembers every state the screen has been in, one step per change of a row or
// of the cursor's visibility, so that a screen shown only for a moment (a pause of a few
// milliseconds) can still be found and looked at, however the output was cut into reads.
//
// Nothing here spins: every wait sleeps in poll() on the terminal and on the child's pidfd.

#include <sys/types.h>
#include <vterm.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ScreenImage.h"

namespace blackjack::e2e {

using std::chrono::milliseconds;

// Long enough for a loaded machine to start a program and draw a screen; a test that passes
// never waits this long.
inline constexpr milliseconds kGenerousTimeout{10'000};

struct SessionOptions {
  // TERM=xterm-256color, LANG=C.UTF-8, and PATH and HOME as the tests have them.
  static std::vector<std::string> defaultEnvironment();

  int rows = 25;
  int columns = 80;
  // NAME=value entries: the whole environment of the program.
  std::vector<std::string> environment = defaultEnvironment();
};

class PtySession {
 public:
  using Step = std::uint64_t;
  using Condition = std::function<bool(const ScreenImage&)>;

  // Starts `program` (a path) with `arguments` on a new terminal of the given size.
  PtySession(const std::string& program, const std::vector<std::string>& arguments,
             const SessionOptions& options = {});
  // Runs `script` with /bin/sh -c.
  static PtySession shell(const std::string& script, const SessionOptions& options = {});
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;
  // Kills the program if it still runs.
  ~PtySession();

  // What the emulator shows now.
  ScreenImage screen() const { return screenAt(now()); }
  std::string rowText(int row) const { return screen().rowText(row); }
  CellLook cell(int row, int column) const { return screen().cell(row, column); }
  bool cursorVisible() const { return cursorVisible_; }
  std::pair<int, int> cursor() const;  // row and column
  int bells() const { return bells_; }

  // The history: `now()` is the latest step, `screenAt(step)` the screen right after it.
  Step now() const { return changes_.size(); }
  ScreenImage screenAt(Step step) const;
  // The first step after `after` at which `condition` held; nothing if none did (yet).
  // `condition` is only tried at the steps that changed one of `rowsOfInterest` (every step
  // when the list is empty), which keeps a long history quick to search.
  std::optional<Step> firstStepWhere(Step after, const Condition& condition,
                                     const std::vector<int>& rowsOfInterest = {}) const;

  // Reads the terminal until `condition` holds for the screen at `from` or at any step after
  // it (a state shown only for a moment counts), and returns the first such step; nothing if
  // the timeout passed or the program's output ended first.
  std::optional<Step> waitUntil(const Condition& condition,
                                milliseconds timeout = kGenerousTimeout);
  std::optional<Step> waitUntil(const Condition& condition, Step from,
                                milliseconds timeout = kGenerousTimeout);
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

  // Waits for the program to end, then takes in the rest of its output. Returns its status
  // as a shell gives it, the exit code or 128 + the signal that killed it; nothing if it still
  // runs after the timeout.
  std::optional<int> waitForExit(milliseconds timeout = kGenerousTimeout);
  std::optional<int> exitStatus() const { return exitStatus_; }

 private:
  struct Change {
    int row;  // 0: the cursor's visibility changed
    ScreenRow cells;
    bool cursorVisible;
  };

  // Sleeps until output or the program's end arrives (or the timeout) and takes it in.
  // Returns false once nothing more can ever arrive.
  bool pump(milliseconds timeout);
  bool waitFor(const std::function<bool()>& done, milliseconds timeout);
  void readTerminal();
  void reap();
  void recordRow(int row);
  void recordCursor(bool visible);
  CellLook readCell(int row, int column) const;
  static void apply(ScreenImage& image, const Change& change);

  static int onDamage(VTermRect rect, void* user);
  static int onTermProp(VTermProp prop, VTermValue* value, void* user);
  static int onBell(void* user);
  static void onOutput(const char* bytes, std::size_t length, void* user);

  pid_t pid_ = -1;
  int master_ = -1;
  int pidfd_ = -1;
  bool outputOpen_ = false;  // the terminal can still bring output
  std::optional<int> exitStatus_;
  VTerm* vterm_ = nullptr;
  VTermScreen* vscreen_ = nullptr;
  VTermScreenCallbacks callbacks_{};
  int rows_ = 0;
  int columns_ = 0;
  bool cursorVisible_ = true;
  int bells_ = 0;

  std::vector<Change> changes_;              // step n is changes_[n - 1]
  std::vector<std::vector<Step>> rowSteps_;  // per row (0: the cursor), the steps that changed it
};

}  // namespace blackjack::e2e
