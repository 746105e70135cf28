#pragma once

// Text taken apart line by line, for the tests that read a command's output or a fixture kept
// as a picture.

#include <string>
#include <vector>

namespace blackjack::lines {

// Each line of `text` without its line end; a last line without one counts as well.
std::vector<std::string> linesOf(const std::string& text);

// The lines of the fixture `name` in the display tests' folder, the same way; none where the
// file cannot be read.
std::vector<std::string> fixtureRows(const char* name);

}  // namespace blackjack::lines
