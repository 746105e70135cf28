#include "history/BalanceChart.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "display/NumberText.h"

namespace blackjack::history {

namespace {

// The curve in the table's own light grey on black, the values in the panel's black on grey.
constexpr const char* curveColour = "\x1b[37;40m";
constexpr const char* labelColour = "\x1b[30;47m";
constexpr const char* plainColour = "\x1b[0m";

// The bit of the dot at (column, row) inside a Braille cell, in Unicode's numbering.
std::uint8_t brailleBit(int column, int row) {
  static constexpr std::uint8_t left[] = {0x01, 0x02, 0x04, 0x40};
  static constexpr std::uint8_t right[] = {0x08, 0x10, 0x20, 0x80};
  return column == 0 ? left[row] : right[row];
}

std::string brailleGlyph(std::uint8_t dots) {
  const unsigned code = 0x2800u + dots;
  return {static_cast<char>(0xE0 | (code >> 12)), static_cast<char>(0x80 | ((code >> 6) & 0x3F)),
          static_cast<char>(0x80 | (code & 0x3F))};
}

}  // namespace

std::string balanceChart(const std::vector<float>& points, const ChartLook& look) {
  if (points.empty() || look.height < 1) return {};
  const auto [low, high] = std::minmax_element(points.begin(), points.end());
  const float top = std::max(*high, 0.0f);
  const float bottom = std::min(*low, 0.0f);
  const std::string topLabel = signedNumber(top);
  const std::string bottomLabel = signedNumber(bottom);
  const int labelWidth =
      static_cast<int>(std::max({topLabel.size(), bottomLabel.size(), std::size_t{1}}));
  const int cells = std::max(1, look.width - labelWidth - 1);
  const int dotsAcross = look.braille ? 2 : 1;
  const int dotsDown = look.braille ? 4 : 1;
  const int columns = cells * dotsAcross;
  const int rows = look.height * dotsDown;

  // The dot row of a value: the top's at 0, the bottom's at the last.
  const auto rowOf = [&](float value) {
    if (top == bottom) return rows - 1;
    return static_cast<int>(std::lround((top - value) / (top - bottom) * (rows - 1)));
  };
  std::vector<std::vector<bool>> dots(rows, std::vector<bool>(columns, false));
  // The points spread over the whole width, the dots between two of them on the straight
  // line that joins them.
  const std::size_t last = points.size() - 1;
  int previous = -1;
  for (int x = 0; x < columns; ++x) {
    const double at = columns == 1 ? 0.0 : 1.0 * x * static_cast<double>(last) / (columns - 1);
    const std::size_t i = std::min(static_cast<std::size_t>(at), last);
    const double between = i < last ? at - static_cast<double>(i) : 0.0;
    const float value =
        static_cast<float>(points[i] + (i < last ? (points[i + 1] - points[i]) * between : 0.0));
    const int y = rowOf(value);
    // Joined to the dot before, so that a jump between rounds stays one line.
    const int from = previous < 0 ? y : previous;
    for (int r = std::min(from, y); r <= std::max(from, y); ++r)
      dots[r][x] = true;
    previous = y;
  }

  const int zeroRow = rowOf(0) / dotsDown;
  std::string out;
  for (int row = 0; row < look.height; ++row) {
    std::string name;
    if (row == 0)
      name = topLabel;
    else if (row == look.height - 1)
      name = bottomLabel;
    else if (row == zeroRow)
      name = "0";
    name.insert(0, labelWidth - name.size(), ' ');
    if (look.colour) out += labelColour;
    out += name;
    if (look.colour) out += curveColour;
    out += ' ';
    for (int cell = 0; cell < cells; ++cell) {
      std::uint8_t bits = 0;
      for (int dx = 0; dx < dotsAcross; ++dx) {
        for (int dy = 0; dy < dotsDown; ++dy) {
          if (dots[row * dotsDown + dy][cell * dotsAcross + dx])
            bits |= look.braille ? brailleBit(dx, dy) : 1;
        }
      }
      if (bits == 0)
        out += ' ';
      else
        out += look.braille ? brailleGlyph(bits) : "*";
    }
    if (look.colour) out += plainColour;
    out += '\n';
  }
  return out;
}

}  // namespace blackjack::history
