#include "platform/Signals.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <iterator>

namespace blackjack::platform {

namespace {

static_assert(std::atomic<int>::is_always_lock_free, "signal handlers need lock-free atomics");

constexpr std::array<int, 4> leaveSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr std::array<int, 3> otherSignals = {SIGWINCH, SIGTSTP, SIGCONT};
// The game's own faults (SIGTRAP and SIGSYS too: a breakpoint, a system call refused to it).
constexpr std::array<int, 7> faultSignals = {SIGSEGV, SIGBUS,  SIGFPE, SIGILL,
                                             SIGABRT, SIGTRAP, SIGSYS};
// Every other signal that ends the process by its default action (a real-time signal too),
// sent by someone else or by a limit the game ran into. They leave the game as SIGTERM does.
constexpr int otherEndingSignals[] = {
    SIGPIPE,   SIGUSR1, SIGUSR2, SIGALRM, SIGXCPU, SIGVTALRM, SIGPROF, SIGXFSZ, SIGIO,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
};
// The keys' signals: once the game is leaving, more of them are held back (see below).
constexpr std::array<int, 2> keySignals = {SIGINT, SIGQUIT};

std::atomic<int> wakeFd{-1};
std::atomic<int> leaveSignal{0};
std::atomic<int> resizedCount{0};
std::atomic<int> stoppedCount{0};
std::atomic<int> continuedCount{0};

struct Saved {
  int signal;
  struct sigaction action;
};
std::array<Saved, NSIG> saved{};
std::size_t savedCount = 0;

// Filled before the crash handlers are armed, read only by them.
struct CrashRestore {
  std::atomic<int> armed{0};
  int outFd = -1;
  int modesFd = -1;
  termios modes{};
  std::array<char, 255> bytes{};
  std::size_t length = 0;
} crash;

extern "C" void recordSignal(int signal) {
  const int savedErrno = errno;
  switch (signal) {
    case SIGWINCH:
      resizedCount.fetch_add(1);
      break;
    case SIGTSTP:
      stoppedCount.fetch_add(1);
      break;
    case SIGCONT:
      continuedCount.fetch_add(1);
      break;
    default: {
      int none = 0;
      leaveSignal.compare_exchange_strong(none, signal);
      break;
    }
  }
  const int fd = wakeFd.load();
  if (fd >= 0) {
    const char byte = 1;
    // A full pipe already wakes the wait.
    [[maybe_unused]] ssize_t written = write(fd, &byte, 1);
  }
  errno = savedErrno;
}

// For the crash signals.
extern "C" void restoreAndCrash(int signal) {
  if (crash.armed.exchange(0) != 0) {
    [[maybe_unused]] ssize_t written = write(crash.outFd, crash.bytes.data(), crash.length);
    tcsetattr(crash.modesFd, TCSANOW, &crash.modes);
  }
  // The handler was reset on entry (SA_RESETHAND): the signal, pending until this returns,
  // then takes its default action.
  raise(signal);
}

// The key signals that removeSignalHandlers held back (those the process did not block already).
sigset_t heldKeys;
bool keysHeld = false;

// A signal that cannot be caught (one a debugger such as valgrind keeps for itself) is left
// as it is: the game is played without it.
void install(int signal, void (*handler)(int), int flags) {
  if (savedCount == saved.size()) return;
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigemptyset(&action.sa_mask);
  Saved& slot = saved[savedCount];
  if (sigaction(signal, &action, &slot.action) != 0) return;
  slot.signal = signal;
  ++savedCount;
}

}  // namespace

std::span<const int> crashSignals() {
  return faultSignals;
}

void installSignalHandlers(int fd, std::span<const int> ending) {
  wakeFd.store(fd);
  for (int signal : leaveSignals)
    install(signal, recordSignal, SA_RESTART);
  for (int signal : otherSignals)
    install(signal, recordSignal, SA_RESTART);
  for (int signal : faultSignals)
    install(signal, restoreAndCrash, SA_RESETHAND);
  for (int signal : ending)
    install(signal, recordSignal, SA_RESTART);
  if (keysHeld) {
    // Held back when a game left before: a key pressed since then is this game's to act on.
    keysHeld = false;
    pthread_sigmask(SIG_UNBLOCK, &heldKeys, nullptr);
  }
}

std::vector<int> endingSignals() {
  std::vector<int> signals(std::begin(otherEndingSignals), std::end(otherEndingSignals));
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal)
    signals.push_back(signal);
  return signals;
}

void removeSignalHandlers() {
  // The terminal is given back by now, but the game has not ended yet (a tone may still be
  // finishing, the status is still to be returned). A second Ctrl-C or Ctrl-backslash must not
  // kill it by the default action then: they stay held back until the process ends, and the
  // status is the one the first signal gave.
  if (savedCount > 0 && !keysHeld) {
    sigset_t before;
    pthread_sigmask(SIG_BLOCK, nullptr, &before);
    sigemptyset(&heldKeys);
    for (int signal : keySignals) {
      if (sigismember(&before, signal) == 0) sigaddset(&heldKeys, signal);
    }
    pthread_sigmask(SIG_BLOCK, &heldKeys, nullptr);
    keysHeld = true;
  }
  while (savedCount > 0) {
    --savedCount;
    sigaction(saved[savedCount].signal, &saved[savedCount].action, nullptr);
  }
  wakeFd.store(-1);
}

PendingSignals takeSignals() {
  static int resizedSeen = 0;
  static int stoppedSeen = 0;
  static int continuedSeen = 0;
  auto cameSince = [](const std::atomic<int>& count, int& seen) {
    const int now = count.load();
    const bool came = now != seen;
    seen = now;
    return came;
  };
  PendingSignals pending;
  pending.leave = leaveSignal.exchange(0);
  pending.resized = cameSince(resizedCount, resizedSeen);
  pending.stopped = cameSince(stoppedCount, stoppedSeen);
  pending.continued = cameSince(continuedCount, continuedSeen);
  return pending;
}

void armCrashRestore(int outFd, int modesFd, const termios& modes, std::string_view bytes) {
  crash.armed.store(0);
  crash.outFd = outFd;
  crash.modesFd = modesFd;
  crash.modes = modes;
  crash.length = std::min(bytes.size(), crash.bytes.size());
  std::memcpy(crash.bytes.data(), bytes.data(), crash.length);
  crash.armed.store(1);
}

void disarmCrashRestore() {
  crash.armed.store(0);
}

void endBySignal(int signal) {
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  sigaction(signal, &byDefault, nullptr);
  raise(signal);
  // Held back since the terminal was given back (a key's signal): pending until now.
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
}

void stopAsIfUnhandled() {
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  struct sigaction ours {};
  sigaction(SIGTSTP, &byDefault, &ours);
  raise(SIGTSTP);
  sigaction(SIGTSTP, &ours, nullptr);
}

}  // namespace blackjack::platform
