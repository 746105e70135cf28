#pragma once

#include <array>
#include <string>
#include <string_view>

#include "display/Cell.h"

namespace blackjack {

// A few cells shown outside the 80 x 25 table, beside it or below it where the terminal has
// the room (the screen decides where, and whether at all). None of the table's operations
// reach them, so the table stays exactly as it is. Rows and columns count from 1.
class Aside {
 public:
  // The coach's panel: the hand and the dealer's card, a title, four choices at most and a line.
  static constexpr int rows = 8;
  static constexpr int cols = 24;
  // A cell that shows nothing: the terminal's own background, as everywhere off the table.
  static constexpr Cell empty{0, 7, 0, false};

  // From now on the screen shows these cells; until then it sends nothing for them.
  void use() { used_ = true; }
  bool used() const { return used_; }

  void clear() { cells_.fill(empty); }
  // Writes `text` from (row, 1) in the colours given, the rest of the row blank in them; what
  // does not fit is cut off.
  void writeRow(int row, std::string_view text, int fg, int bg);

  const Cell& cell(int row, int col) const { return cells_[index(row, col)]; }
  // The glyphs of a row, an empty cell read as a blank; for tests and diagnostics.
  std::string text(int row) const;

 private:
  static int index(int row, int col) { return (row - 1) * cols + (col - 1); }
  static std::array<Cell, rows * cols> emptyCells();

  std::array<Cell, rows* cols> cells_ = emptyCells();
  bool used_ = false;
};

}  // namespace blackjack
