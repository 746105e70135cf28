#pragma once

#include <string_view>

namespace blackjack::app {

// Writes `text` to stdout: through the user's pager where stdout is a terminal and the pager
// can be found, straight otherwise. The pager is $PAGER, or `pager` (Debian's alternative)
// where PAGER is unset or empty. $PAGER is split at blanks into a program and its arguments
// and run without a shell, so that nothing in it is expanded or run but that one program.
// Returns false where stdout could not take the text.
bool showPage(std::string_view text);

}  // namespace blackjack::app
