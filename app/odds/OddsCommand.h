#pragma once

// `blackjack --odds ...`: the exact odds of a situation, the chart of best choices, or a
// simulation, printed to stdout without a terminal.

#include <span>
#include <string>
#include <string_view>

namespace blackjack::app {

// An argument --odds comes before any "--". In the header, so that the game's start asks it
// without touching the odds command's code, which lies at the end of the binary.
inline bool isOddsCommand(std::span<const std::string_view> args) {
  for (std::string_view a : args) {
    if (a == "--") return false;
    if (a == "--odds") return true;
  }
  return false;
}

// What `blackjack --odds --help` prints.
std::string oddsHelpText();

// Reads the odds options with getopt_long and prints; the exit status (2 for a bad option or
// an impossible situation).
int runOddsCommand(int argc, char** argv);

}  // namespace blackjack::app
