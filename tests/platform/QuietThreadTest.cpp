// The coach's worker threads: every signal blocked in them from their first moment, so that
// Ctrl-C, Ctrl-Z and resizes reach the game's thread, all but the faults, which are answered
// where they happen; the starting thread's mask untouched.

#include "platform/QuietThread.h"

#include <pthread.h>
#include <signal.h>

#include <gtest/gtest.h>

namespace blackjack::platform {
namespace {

TEST(QuietThread, BlocksEverySignalInTheWorkerAndLeavesTheCallersMaskAsItWas) {
  sigset_t before;
  pthread_sigmask(SIG_SETMASK, nullptr, &before);
  ASSERT_EQ(sigismember(&before, SIGINT), 0);
  sigset_t inWorker;
  sigemptyset(&inWorker);
  startQuietThread([&](std::stop_token) {
    pthread_sigmask(SIG_SETMASK, nullptr, &inWorker);
  }).join();
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGWINCH, SIGCONT, SIGUSR1})
    EXPECT_EQ(sigismember(&inWorker, signal), 1) << signal;
  // A fault in a worker is still caught, so that the crash puts the terminal back.
  for (const int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
    EXPECT_EQ(sigismember(&inWorker, fault), 0) << fault;
  sigset_t after;
  pthread_sigmask(SIG_SETMASK, nullptr, &after);
  for (int signal = 1; signal < NSIG; ++signal)
    EXPECT_EQ(sigismember(&after, signal), sigismember(&before, signal)) << signal;
}

}  // namespace
}  // namespace blackjack::platform
