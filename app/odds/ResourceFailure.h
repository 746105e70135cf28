#pragma once

// Memory or a thread the system refuses: told on one line on stderr, with status 1, rather
// than by an abort and a core dump.

#include <exception>

namespace blackjack::app {

constexpr int resourceFailed = 1;

// The line's text for what was thrown (no memory, no thread); nothing for any other fault.
const char* resourceFailure(const std::exception_ptr& thrown);

// Writes "blackjack: " and `why` as one line on stderr, once in the program's life: false when
// a thread has told it already.
bool tellResourceFailure(const char* why);

// From here on, a thread that ends the program on such a failure (the engine's own threads,
// whose exceptions nothing above them can catch) ends it with that line and status 1. Any
// other fault still aborts.
void endOnResourceFailure();

}  // namespace blackjack::app
