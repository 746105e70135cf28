/*
 * Prints benchmark rows and reduces samples to a percentile; a missing ratio, goal or verdict
 * shows as a dash.
 */
#include "Figures.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>

namespace blackjack::bench {

void printFigure(const Figure& f) {
  const std::string ratio = f.ratio ? format("%.2f", *f.ratio) : "—";
  const char* verdict = !f.met ? "—" : *f.met ? "met" : "**missed**";
  std::printf("| %s | %s | %s | %s | %s | %s |\n", f.name.c_str(), f.measured.c_str(),
              f.reference.c_str(), ratio.c_str(), f.goal.empty() ? "—" : f.goal.c_str(), verdict);
  // Flushed so that a finished row is out at once, even into a pipe or file.
  std::fflush(stdout);
}

std::string format(const char* pattern, ...) {
  char text[512];
  va_list args;
  va_start(args, pattern);
  std::vsnprintf(text, sizeof text, pattern, args);
  va_end(args);
  return text;
}

double percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return NAN;
  std::sort(values.begin(), values.end());
  // Five values at 0.5 give rank 3, the middle one; four give rank 2, the lower middle one. A
  // fraction of 0 takes the smallest.
  const double rank = std::ceil(fraction * static_cast<double>(values.size()));
  const std::size_t index = rank < 1 ? 0 : static_cast<std::size_t>(rank) - 1;
  return values[std::min(index, values.size() - 1)];
}

}  // namespace blackjack::bench
