#pragma once

#include <termios.h>

#include <span>
#include <string_view>
#include <vector>

namespace blackjack::platform {

// The signals the game acts on. Their handlers only record that they came and wake the wait
// through a byte on a pipe; the wait does the work between two steps of the game. Crash
// signals are the exception: the game cannot go on, so their handler puts the terminal back
// with bytes and modes prepared beforehand (write and tcsetattr only) and then lets the signal
// take its default action, so the exit status and the core dump are the usual ones.
struct PendingSignals {
  // SIGINT, SIGTERM, SIGHUP, SIGQUIT or one of endingSignals(): the first that came; 0 none
  int leave = 0;
  bool resized = false;    // SIGWINCH
  bool stopped = false;    // SIGTSTP (Ctrl-Z)
  bool continued = false;  // SIGCONT
};

// The game's own faults (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS): never
// blocked in any thread, so that a crash anywhere puts the terminal back before it ends.
std::span<const int> crashSignals();

// Every signal that ends a program by its default action but a crash and SIGINT, SIGTERM,
// SIGHUP, SIGQUIT: SIGPIPE, SIGUSR1, SIGALRM, SIGXCPU, the real-time signals... They leave the
// game as those four do.
std::vector<int> endingSignals();

// Installs the handlers, those of `ending` among them; `wakeFd` is the writing end of the pipe
// the wait polls (non-blocking). A signal that cannot be caught is skipped.
void installSignalHandlers(int wakeFd, std::span<const int> ending = endingSignals());
// Puts back the handlers that were there before, but holds back SIGINT and SIGQUIT from then
// on, so that a key pressed while the game is leaving cannot kill it; the next
// installSignalHandlers lets them through again.
void removeSignalHandlers();
// What came since the last call.
PendingSignals takeSignals();

// What a crash signal writes to `outFd` and the modes it sets on `modesFd`; the bytes are
// copied (at most 255 are kept).
void armCrashRestore(int outFd, int modesFd, const termios& modes, std::string_view bytes);
void disarmCrashRestore();

// Ends the process by `signal`'s default action, as if the game had never caught it, so that a
// shell sees the death by that signal (bash ends a loop only then); returns where that action
// does not end the process.
void endBySignal(int signal);

// Stops the process as Ctrl-Z would without a handler; returns once it is continued.
void stopAsIfUnhandled();

}  // namespace blackjack::platform
