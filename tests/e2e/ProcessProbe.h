#pragma once

// What /proc tells of a running program: its child (the game under a shell), the processor
// time it has used and what it has written, so that a test can see it idle.

#include <sys/types.h>

#include <cstdint>
#include <functional>

namespace blackjack::e2e {

// The first child of `parent`, waiting for it to be started (at most a few seconds); -1 when
// none comes.
pid_t childOf(pid_t parent);

struct ProcessUse {
  std::uint64_t cpuTicks = 0;      // user and system time, in clock ticks
  std::uint64_t writes = 0;        // write calls
  std::uint64_t bytesWritten = 0;  // bytes handed to write calls
  std::uint64_t reads = 0;         // read calls
  std::uint64_t sleeps = 0;        // times it gave up the processor to wait
};
// Nothing read (all zero) when the process is gone.
ProcessUse processUse(pid_t pid);

// Waits (at most a generous timeout) until the process has read every byte typed on its terminal
// (its standard input) and sleeps: what it was sent has all been taken in. With `readsBefore`
// (its reads as counted before the bytes were sent), it must also have read since, so that
// bytes still on their way to the terminal are not taken for bytes read. `meanwhile` runs
// between two looks, to take in the process's output so that it is not stuck writing. False
// if it does not come to that.
bool tookAllInput(pid_t pid, const std::function<void()>& meanwhile, std::uint64_t readsBefore = 0);

// The process's state letter from /proc: 'S' sleeping, 'T' stopped, 'R' running; 0 when gone.
char processState(pid_t pid);

}  // namespace blackjack::e2e
