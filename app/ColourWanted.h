#pragma once

// Shared by the command line's reports (the odds chart, the history's chart): both colour their
// output the same way, and only where it can be seen.

#include <unistd.h>

#include <cstdlib>

namespace blackjack::app {

// Whether standard output may be coloured: it is a terminal, and NO_COLOR is unset or empty.
inline bool colourWanted() {
  const char* noColour = std::getenv("NO_COLOR");
  return isatty(STDOUT_FILENO) != 0 && !(noColour != nullptr && *noColour != '\0');
}

}  // namespace blackjack::app
