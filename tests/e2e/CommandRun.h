#pragma once

// The game's binary run as a command, not on a terminal: its standard input empty, its
// standard output and error each read whole, and its exit status.

#include <string>
#include <vector>

namespace blackjack::e2e {

struct CommandResult {
  int status = -1;  // the exit code, or 128 + the signal that ended it
  std::string out;
  std::string err;
};

// Runs `program` with `arguments` and exactly `environment` (NAME=value entries).
CommandResult runCommand(const std::string& program, const std::vector<std::string>& arguments,
                         const std::vector<std::string>& environment);

// The version the build gives the game, and the folder its message catalogues are built in.
const std::string& builtVersion();
const std::string& builtLocaleFolder();

}  // namespace blackjack::e2e
