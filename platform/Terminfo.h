#pragma once

#include <string>
#include <variant>

#include "platform/TerminalOutput.h"

namespace blackjack::platform {

// The terminal's description, from the terminfo database through ncurses' low-level layer only
// (the curses screen is not used: it would take the alternate screen and clear it at the end,
// install its own signal handlers, and could not be put back from a crash).

// Loads the description of terminal type `term` for output on `fd`: its codes, with the PC's
// colours mapped to the terminal's (none where the environment's NO_COLOR is set and not
// empty), or what is wrong (unknown type, no cursor addressing) in one line.
std::variant<TerminalCodes, std::string> loadTerminfo(const std::string& term, int fd);

}  // namespace blackjack::platform
