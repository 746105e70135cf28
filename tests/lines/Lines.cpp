/*
 * Text and fixture files are each wrapped in a stream and go through one getline loop, so both are
 * split by the same rule.
 */
#include "lines/Lines.h"

#include <fstream>
#include <istream>
#include <sstream>

namespace blackjack::lines {

namespace {

std::vector<std::string> linesIn(std::istream& in) {
  std::vector<std::string> lines;
  // Blank lines are kept: "a\n\nb\n" gives "a", "" and "b".
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

}  // namespace

std::vector<std::string> linesOf(const std::string& text) {
  std::istringstream in(text);
  return linesIn(in);
}

std::vector<std::string> fixtureRows(const char* name) {
  std::ifstream in(std::string(BLACKJACK_FIXTURES) + "/" + name);
  return linesIn(in);
}

}  // namespace blackjack::lines
