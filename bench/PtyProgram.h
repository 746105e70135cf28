#pragma once

// A program on a pseudo-terminal, as a benchmark sees it: every piece of its output stamped
// with the moment it arrived and fed to a terminal emulator, and the kernel's own account of
// the process (what it reads and writes, its CPU time, whether it sleeps waiting for a key).
// The moment a program has answered a key is known without guessing at a quiet spell: it has
// read the key, sleeps in a wait for the next one, and every byte it wrote has arrived.

#include <sys/resource.h>
#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Emulator.h"

namespace blackjack::bench {

// Monotonic time in nanoseconds.
using Nanos = std::int64_t;
Nanos monotonicNanos();

struct Launch {
  std::vector<std::string> argv;  // argv[0]: a path, or a name looked up in PATH
  // NAME=value entries, the whole environment; empty: the end-to-end tests' own (TERM,
  // LANG=C.UTF-8, PATH, HOME).
  std::vector<std::string> environment;
  // The terminal in raw mode before the program starts (a program that does not set its own
  // modes, like cat, then echoes each byte at once).
  bool raw = false;
  // The terminal's size.
  int rows = 25;
  int columns = 80;
};

// The kernel's counters of one process (/proc/PID/io and /proc/PID/stat, /proc/PID/schedstat).
struct ProcessCounters {
  std::uint64_t readCalls = 0;   // syscr
  std::uint64_t writeCalls = 0;  // syscw
  std::uint64_t written = 0;     // wchar: bytes given to write()
  long cpuTicks = 0;             // utime + stime, in clock ticks
  std::uint64_t cpuNanos = 0;    // time on a CPU, from the scheduler
  long peakKiB = 0;              // VmHWM: the peak resident set since exec
  long pageFaults = 0;           // minflt + majflt: pages touched that were not yet mapped in
};

struct Ended {
  int status = 0;  // as a shell gives it
  // Its ru_maxrss is no measure of the program: it counts the pages the child shared with
  // this process between fork and exec. ProcessCounters::peakKiB is.
  rusage usage{};
};

class PtyProgram {
 public:
  explicit PtyProgram(const Launch& launch);
  PtyProgram(const PtyProgram&) = delete;
  PtyProgram& operator=(const PtyProgram&) = delete;
  // Kills the program if it still runs.
  ~PtyProgram();

  pid_t pid() const { return pid_; }
  // When the child called execve.
  Nanos execAt() const { return *execStamp_; }
  const e2e::Emulator& terminal() const { return emulator_; }
  e2e::ScreenImage screen() const { return emulator_.screen(); }
  // Bytes read from the terminal so far.
  std::uint64_t bytesShown() const { return bytesShown_; }
  ProcessCounters counters() const;

  // Writes `keys` to the terminal; returns the moment the write returned.
  Nanos type(std::string_view keys);
  // What settle() waits for: a wait for a key, or any sleep (a pause, a tone, a key).
  enum class Wait { forKey, any };
  // Takes in output until the program, having read since the last type(), waits with all it
  // wrote shown. Returns when the last byte since type() arrived; nothing if no byte came.
  // Throws when the program ends or does not come to such a wait within 20 s.
  std::optional<Nanos> settle(Wait wait = Wait::forKey);
  // Takes in what output comes within `timeoutMs`.
  void takeIn(int timeoutMs);
  // Takes in the output up to the end of the program and reaps it.
  Ended finish();

 private:
  bool waits(Wait wait) const;
  void writeAll(std::string_view bytes);
  // Reads what the terminal holds, stamping its arrival; false at the terminal's end.
  bool drain();
  // Feeds what was read to the emulator: only once a wait is reached, so that the emulator's
  // work never delays reading (and stamping) the rest of an answer.
  void show();

  e2e::Emulator emulator_;
  pid_t pid_ = -1;
  int master_ = -1;
  Nanos* execStamp_ = nullptr;  // in a page shared with the child
  std::uint64_t bytesShown_ = 0;
  std::string unshown_;  // read, not yet fed to the emulator
  bool typed_ = false;
  std::uint64_t readCallsAtType_ = 0;
  std::optional<Nanos> lastByte_;
  bool reaped_ = false;
};

}  // namespace blackjack::bench
