#pragma once

// What every benchmark prints: one row of the results table per figure, set against the
// reference measured in the same run, and the small statistics the figures are made of.

#include <optional>
#include <string>
#include <vector>

namespace blackjack::bench {

struct Figure {
  std::string name;
  std::string measured;
  std::string reference;
  std::optional<double> ratio;  // measured / reference
  std::string goal;
  std::optional<bool> met;  // nothing where the figure has no goal
};

// Prints the figure as a row of a Markdown table, on standard output.
void printFigure(const Figure& figure);

// printf into a string.
std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));

// The value below which `fraction` (0..1) of `values` lie, by the nearest rank.
double percentile(std::vector<double> values, double fraction);
inline double median(const std::vector<double>& values) {
  return percentile(values, 0.5);
}

}  // namespace blackjack::bench
