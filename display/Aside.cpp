/*
 * Writes and reads the small grid beside the table, a whole row at a time and with no cursor.
 */
#include "display/Aside.h"

#include <algorithm>

namespace blackjack {

std::array<Cell, Aside::rows * Aside::cols> Aside::emptyCells() {
  std::array<Cell, rows * cols> cells;
  cells.fill(empty);
  return cells;
}

void Aside::writeRow(int row, std::string_view text, int fg, int bg) {
  // A row out of range is ignored, while colours out of range are brought to the nearest valid
  // one.
  if (row < 1 || row > rows) return;
  const Cell blank{' ', static_cast<std::uint8_t>(std::clamp(fg, 0, 15)),
                   static_cast<std::uint8_t>(std::clamp(bg, 0, 7)), false};
  for (int col = 1; col <= cols; ++col) {
    Cell& cell = cells_[index(row, col)];
    cell = blank;
    if (static_cast<std::size_t>(col) <= text.size())
      cell.glyph = static_cast<std::uint8_t>(text[static_cast<std::size_t>(col) - 1]);
  }
}

std::string Aside::text(int row) const {
  std::string out;
  for (int col = 1; col <= cols; ++col) {
    const Cell& c = cell(row, col);
    // An empty cell's glyph is 0, which would put a null character in the string.
    out += c == empty ? ' ' : static_cast<char>(c.glyph);
  }
  return out;
}

}  // namespace blackjack
