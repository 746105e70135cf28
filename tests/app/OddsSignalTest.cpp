// Ctrl-C in a simulation ends the odds command by SIGINT itself, the way the game ends on its
// signals, even where the main thread holds SIGINT back: the shell that runs it sees the death
// by the signal and stops its loop.

#include <gtest/gtest.h>

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "app/odds/OddsCommand.h"

namespace blackjack::app {
namespace {

bool interruptCaught() {
  struct sigaction now {};
  sigaction(SIGINT, nullptr, &now);
  return now.sa_handler != SIG_DFL && now.sa_handler != SIG_IGN;
}

// SIGINT held back on the main thread (and so on the simulation's threads it starts), let
// through on one thread of its own that sends it once the command catches it.
[[noreturn]] void simulateUntilInterrupted() {
  sigset_t interrupt;
  sigemptyset(&interrupt);
  sigaddset(&interrupt, SIGINT);
  std::thread sender([&interrupt] {
    pthread_sigmask(SIG_UNBLOCK, &interrupt, nullptr);
    while (!interruptCaught())
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ::kill(::getpid(), SIGINT);
  });
  sender.detach();
  pthread_sigmask(SIG_BLOCK, &interrupt, nullptr);
  // The figures printed are not what this looks at.
  if (std::freopen("/dev/null", "w", stdout) == nullptr) std::exit(3);
  char odds[] = "--odds", simulate[] = "--simulate", rounds[] = "2000000000",
       threads[] = "--threads", one[] = "1";
  char* argv[] = {odds, odds, simulate, rounds, threads, one, nullptr};
  std::exit(runOddsCommand(6, argv));
}

TEST(OddsSignalDeathTest, CtrlCEndsTheSimulationBySigintEvenWhereTheMainThreadHoldsItBack) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(simulateUntilInterrupted(), testing::KilledBySignal(SIGINT), "");
}

}  // namespace
}  // namespace blackjack::app
