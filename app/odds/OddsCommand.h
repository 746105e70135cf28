#pragma once

// `blackjack --odds ...`: the exact odds of a situation, the chart of best choices, or a
// simulation, printed to stdout without a terminal.

#include <span>
#include <string>
#include <string_view>

namespace blackjack::app {

// An argument --odds comes before any "--".
bool isOddsCommand(std::span<const std::string_view> args);

// What `blackjack --odds --help` prints.
std::string oddsHelpText();

// Reads the odds options with getopt_long and prints; the exit status (2 for a bad option or
// an impossible situation).
int runOddsCommand(int argc, char** argv);

}  // namespace blackjack::app
