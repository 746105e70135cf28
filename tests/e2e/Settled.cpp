#include "Settled.h"

#include "ProcessProbe.h"

namespace blackjack::e2e {

::testing::AssertionResult settled(PtySession& pty, std::uint64_t readsBefore) {
  // Reading its output meanwhile, so that the program is not stuck writing.
  auto readOutput = [&pty] {
    pty.waitUntil([](const ScreenImage&) { return false; }, milliseconds(2));
  };
  const bool taken = tookAllInput(pty.pid(), readOutput, readsBefore);
  readOutput();
  if (taken) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the program did not take in its input\n"
                                       << pty.screen().dump();
}

}  // namespace blackjack::e2e
