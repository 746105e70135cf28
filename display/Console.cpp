/*
 * Holds the text screen as a grid of cells, with a cursor and current colours. Printing ends in
 * writeGlyph(), which moves the cursor and lets lineEnd() wrap or scroll; putGlyph() bypasses both
 * cursor and colours.
 */
#include "display/Console.h"

#include <algorithm>

#include "display/NumberText.h"

namespace blackjack {

namespace {
constexpr std::uint8_t bellByte = 7;
}

Console::Console() {
  cells_.fill(blank());
}

Cell Console::blank() const {
  // Colours 16 to 31 are 0 to 15 blinking: 20 gives colour 4 with blink on.
  return Cell{' ', static_cast<std::uint8_t>(fg_ & 15), static_cast<std::uint8_t>(bg_ & 7),
              fg_ >= 16};
}

void Console::setColor(int fg, int bg) {
  fg_ = std::clamp(fg, 0, 31);
  bg_ = std::clamp(bg, 0, 7);
}

void Console::clearScreen() {
  cells_.fill(blank());
  row_ = 1;
  col_ = 1;
}

void Console::placeCursor(int row, int col) {
  row_ = std::clamp(row, 1, rows);
  col_ = std::clamp(col, 1, cols);
}

void Console::writeGlyph(std::uint8_t glyph) {
  // The bell takes no cell and leaves the cursor where it is.
  if (glyph == bellByte) {
    if (bell_) bell_();
    return;
  }
  Cell& c = cells_[index(row_, col_)];
  c = blank();
  c.glyph = glyph;
  if (++col_ > cols) lineEnd();
}

void Console::lineEnd() {
  // Only rows up to scrollRows move; a line ended below them also scrolls and brings the cursor
  // back to scrollRows.
  if (row_ >= scrollRows) {
    scroll();
    row_ = scrollRows;
  } else {
    ++row_;
  }
  col_ = 1;
}

void Console::scroll() {
  auto first = cells_.begin();
  auto lastScrolled = first + scrollRows * cols;
  std::copy(first + cols, lastScrolled, first);
  std::fill(lastScrolled - cols, lastScrolled, blank());
}

void Console::fitItem(std::size_t length) {
  const auto cellsLeft = static_cast<std::size_t>(cols - col_ + 1);
  // An item that does not fit goes whole to the next line. In column 1 it stays, as a fresh line
  // would give it no more room.
  if (length > cellsLeft && col_ != 1) lineEnd();
}

void Console::printText(std::string_view text) {
  fitItem(text.size());
  for (char c : text)
    writeGlyph(static_cast<std::uint8_t>(c));
}

void Console::printLine(std::string_view text) {
  printText(text);
  lineEnd();
}

void Console::printNumber(float value) {
  printText(formatNumber(value) + ' ');
}

void Console::printSpaces(int n) {
  for (int i = 0; i < n; ++i)
    writeGlyph(' ');
}

void Console::tabTo(int col) {
  col = std::clamp(col, 1, cols);
  if (col_ > col) {
    // Already past the column: the tab lands on the next line.
    lineEnd();
    printSpaces(col - 1);
    return;
  }
  printSpaces(col - col_);
}

void Console::putGlyph(int row, int col, std::uint8_t glyph) {
  cells_[index(std::clamp(row, 1, rows), std::clamp(col, 1, cols))].glyph = glyph;
}

std::string Console::text(int row, int col, int length) const {
  std::string out;
  for (int i = index(row, col); length > 0 && i < rows * cols; ++i, --length) {
    out += static_cast<char>(cells_[i].glyph);
  }
  return out;
}

}  // namespace blackjack
