#pragma once

#include <string>

namespace blackjack::platform {

// Thrown from a wait to leave the game at once: main catches it once the terminal guard has
// given the terminal back, prints the message (if any) on stderr and exits with the status.
// Not a std::exception: nothing but main is meant to catch it.
struct ExitRequest {
  int status = 0;
  std::string message;
  int signal = 0;  // the signal that ended the game: main ends by it once all is said
};

}  // namespace blackjack::platform
