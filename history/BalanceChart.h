#pragma once

#include <string>
#include <vector>

namespace blackjack::history {

struct ChartLook {
  int width = 80;       // cells, the values on the left included
  int height = 8;       // rows of the curve
  bool braille = true;  // 2 x 4 dots a cell; else one '*' a cell, for a terminal without UTF-8
  bool colour = false;  // the table's colours, light grey on black and the panel's inverse
};

// The balance `points` from left to right as a line, squeezed to the width where there are
// more than it has dots, with the highest, the lowest and 0 written at their rows; one string
// a row, each ending with a line end.
std::string balanceChart(const std::vector<float>& points, const ChartLook& look);

}  // namespace blackjack::history
