#pragma once

#include <termios.h>

#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "display/Screen.h"
#include "platform/Cp437.h"
#include "platform/KeyDecoder.h"
#include "platform/SystemClock.h"
#include "platform/TerminalOutput.h"
#include "wait/KeyInput.h"

namespace blackjack::platform {

// The description of the terminal on these descriptors and of this TERM: its codes, or why the
// game cannot run there, in one line. Touches nothing.
std::variant<TerminalCodes, std::string> describeTerminal(int inFd, int outFd);

// The glyphs for the current locale (setlocale must have run): UTF-8 where the character set
// is UTF-8 and wcwidth gives the glyph one cell, ASCII stand-ins otherwise.
GlyphTable localeGlyphs();

// The terminal while the game runs, and the guard that gives it back.
//
// Set-up takes raw keys (no echo, no line editing, ISIG kept so Ctrl-C, Ctrl-Z and Ctrl-backslash
// still raise their signals), installs the signal handlers and, on the first present, clears
// the screen for the table at the top-left corner. Each change pushes its undo; restore() runs
// them in reverse, once, so it is safe twice and after a set-up that failed half-way. The
// terminal is left in its modes, colours reset, cursor shown, the table on the normal screen
// and the cursor on the line below it for the shell's prompt.
//
// The wait (nextKey) polls the terminal and the signals' pipe with the deadline's timeout and
// never spins. It leaves the game by throwing ExitRequest: 128 + the signal's number for
// SIGINT, SIGTERM, SIGHUP and SIGQUIT, 1 at the end of the input. Ctrl-Z gives the terminal
// back, stops, and on fg takes it again and redraws the table exactly.
//
// The table needs 80 x 25 cells. On a smaller terminal a notice says which size is needed and
// which there is, and the game is held (its time standing still) until the terminal is large
// enough; then the table is drawn whole. Keys pressed meanwhile are dropped: the notice hides
// the table, and a key answered blind would be a surprise. Ctrl-C still leaves.
class Terminal final : public Screen, public KeyInput {
 public:
  static constexpr int neededCols = 80;
  static constexpr int neededRows = 25;

  // Throws std::system_error, with the terminal as it was, if it cannot be set up.
  Terminal(SystemClock& clock, GlyphTable glyphs, TerminalCodes codes, int inFd, int outFd);
  ~Terminal() override;
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  void restore();

  void present(const Console& console) override;
  void bell() override;
  std::optional<Key> nextKey(std::optional<Micros> deadline) override;

 private:
  void setUp();
  void enterRawMode();
  void send(const std::string& bytes);
  // Acts on the signals that came: leaves (throws), suspends, redraws after a resize.
  void actOnSignals();
  void suspend();
  void takeBack();
  // Reads the size; shows the notice or the whole table when it changed or `redraw` is set.
  void checkSize(bool redraw);
  void holdWhileTooSmall();
  // Waits at most `timeout` (nothing: no limit) for input or a signal; reads what came.
  void waitForInput(std::optional<Micros> timeout, bool keepKeys);
  void readInput(bool keepKeys);
  void drainWakePipe();
  // How long the wait for `deadline` (and for a key sequence to complete) may sleep.
  std::optional<Micros> timeoutFor(std::optional<Micros> deadline) const;
  [[noreturn]] void endOfInput();

  SystemClock& clock_;
  TerminalOutput output_;
  KeyDecoder decoder_;
  const int in_;
  const int out_;
  termios saved_{};
  int wakeRead_ = -1;
  int wakeWrite_ = -1;
  std::vector<std::function<void()>> undo_;
  int cols_ = 0;
  int rows_ = 0;
  bool tooSmall_ = false;
  bool presented_ = false;  // nothing is drawn before the game first shows its table
  bool holding_ = false;    // a hold is being timed: a suspension inside it is not timed again
};

}  // namespace blackjack::platform
