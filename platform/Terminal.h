#pragma once

#include <termios.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "display/Screen.h"
#include "platform/Cp437.h"
#include "platform/KeyDecoder.h"
#include "platform/SystemClock.h"
#include "platform/TerminalOutput.h"
#include "platform/WakeUp.h"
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
// still raise their signals) and installs the signal handlers. Before the first notice or table
// it scrolls what the terminal shows into its scrollback, then draws on a cleared screen, the
// table at the top-left corner. Each change pushes its undo; restore() runs
// them in reverse, once, so it is safe twice and after a set-up that failed half-way. The
// terminal is left in its modes, colours reset, cursor shown, the table on the normal screen
// and the cursor on the line below it for the shell's prompt.
//
// The wait (nextKey) polls the terminal and the signals' pipe with the deadline's timeout and
// never spins. It leaves the game by throwing ExitRequest: 128 + the signal's number, and the
// signal, for SIGINT, SIGTERM, SIGHUP, SIGQUIT and every other signal that would end a program
// but a crash (SIGPIPE, SIGUSR1, SIGALRM, SIGXCPU...); 1 at the end of the input. Ctrl-Z gives the
// terminal back, stops, and on fg takes it again and redraws the table exactly.
//
// The table needs 80 x 25 cells. A terminal smaller at the start is asked once (with
// `askToGrow`) to grow to at least that, and asked back to its size at the end if it grew and
// still has the size asked for. While the terminal is too small a notice says which size is
// needed and which there is, to enlarge the window, and that q or Escape leaves; the game is
// held (its time standing still) until the terminal is large enough, and the table is then
// drawn whole. q, Q and Escape leave with status 0; other keys pressed meanwhile are dropped:
// the notice hides the table, and a key answered blind would be a surprise. Ctrl-C still
// leaves with its signal's status.
//
// The console's cells outside the table (the coach's panel), once in use, stand beside the
// table where the terminal has the columns for them, else below it where it has the rows,
// else nowhere. Where they are wanted (`wantsAside`), the size asked for at the start is the
// one that puts them beside the table; a terminal then large enough for the table but not
// for them shows, before the table is first drawn, a second notice: which size they need and
// which there is, that Return plays on without them and q or Escape leaves. It holds the game
// like the first until the terminal has the room or Return is pressed; once the table has
// been shown it never comes back, the cells then standing wherever there is room.
class Terminal final : public Screen, public KeyInput {
 public:
  static constexpr int neededCols = 80;
  static constexpr int neededRows = 25;
  // The size that puts the cells outside the table beside it.
  static constexpr int asideCols = neededCols + 2 + Aside::cols;

  // Throws std::system_error, with the terminal as it was, if it cannot be set up.
  Terminal(SystemClock& clock, GlyphTable glyphs, TerminalCodes codes, int inFd, int outFd,
           bool askToGrow = false, bool wantsAside = false);
  ~Terminal() override;
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  void restore();
  // Whether the table has been drawn on the terminal (not only the notice of a small one).
  bool tableShown() const { return tableShown_; }

  void present(const Console& console) override;
  void bell() override;
  std::optional<Key> nextKey(std::optional<Micros> deadline) override;
  // From now on the wait also ends, with no key, when `wakeUp` is woken.
  void wakeWith(const WakeUp& wakeUp) { wakeUp_ = &wakeUp; }

 private:
  void setUp();
  void enterRawMode();
  void send(const std::string& bytes);
  // A notice or a frame of the table; the first one keeps the shell's screen in the scrollback.
  void sendScreen(const std::string& bytes);
  void sendTable();
  // The terminal's size, columns then rows; 0 x 0 when it does not tell.
  std::pair<int, int> readSize() const;
  // Whether a terminal of this size has the room the game wants: the table's, and the panel's
  // where it is wanted.
  bool hasRoom(int cols, int rows) const;
  // Whether a notice stands in place of the table.
  bool noticeShown() const { return tooSmall_ || asideNotice_; }
  // Asks a terminal without the room to grow, and gives it a moment to answer before the notice.
  void askForRoom();
  // At the end: the size the terminal had, if the game made it grow and it still has that size.
  void askBack();
  // Acts on the signals that came: leaves (throws), suspends, redraws after a resize.
  void actOnSignals();
  void suspend();
  void takeBack();
  // Reads the size; shows the notice or the whole table when it changed or `redraw` is set.
  void checkSize(bool redraw);
  // Holds the game while a notice stands, until the terminal has the room it says (or, for the
  // panel's, Return is pressed).
  void holdWhileNotice();
  // Waits at most `timeout` (nothing: no limit) for input or a signal; reads what came.
  // Keys read go to `into`; nothing: they are dropped.
  void waitForInput(std::optional<Micros> timeout, KeyDecoder* into);
  void readInput(KeyDecoder* into);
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
  const WakeUp* wakeUp_ = nullptr;
  bool woken_ = false;
  std::vector<std::function<void()>> undo_;
  int cols_ = 0;
  int rows_ = 0;
  bool tooSmall_ = false;
  bool asideNotice_ = false;   // the notice of a terminal without the room for the panel
  bool withoutAside_ = false;  // the player chose to play on without the panel
  bool presented_ = false;     // nothing is drawn before the game first shows its table
  bool tableShown_ = false;
  bool holding_ = false;  // a hold is being timed: a suspension inside it is not timed again
  bool shellScreenKept_ = false;  // the shell's screen is in the scrollback
  const bool askToGrow_;
  const bool wantsAside_;
  bool asked_ = false;
  std::pair<int, int> startSize_;  // columns and rows, when the game asked for room
  std::pair<int, int> askedSize_;
};

}  // namespace blackjack::platform
