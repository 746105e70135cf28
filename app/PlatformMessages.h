#pragma once

#include <string>
#include <string_view>

namespace blackjack::app {

// The terminal adapter says why the game cannot run or has ended in English; the command line
// prints it in the user's language. A sentence the catalogue does not know stays as it is.
// What the message repeats from outside (TERM's value) comes with its control characters
// escaped, so that printing it cannot act on the terminal.
std::string inUsersLanguage(std::string_view message);

}  // namespace blackjack::app
