#pragma once

// Waiting for a program on the terminal to have done all it was asked: every key it was sent
// read, and everything it wrote in answer taken in by the emulator, the program asleep.

#include <cstdint>

#include <gtest/gtest.h>

#include "PtySession.h"

namespace blackjack::e2e {

// `readsBefore`: the program's reads as counted before the keys were sent (ProcessUse::reads),
// so that keys still on their way to the terminal are waited for too.
::testing::AssertionResult settled(PtySession& pty, std::uint64_t readsBefore = 0);

}  // namespace blackjack::e2e
