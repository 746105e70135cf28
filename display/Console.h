#pragma once

// display/, on base/: the console model and all drawing on it (number text, line entry, the
// table, the card faces, the named layout), each given the Console and plain values.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "display/Aside.h"
#include "display/Cell.h"

namespace blackjack {

// A foreground and a background colour; a foreground of 16..31 blinks.
struct ColorPair {
  int fg;
  int bg;
};

// The text console as the game draws on it: 25 rows of 80 cells, one print position, one
// current colour pair. Rows and columns count from 1. This is the truth of what is on the
// table; a Screen only shows it. All the rules of wrapping, fitting an item in the row, line
// ends and the scroll of rows 1..24 (row 25 never moves) live here.
class Console {
 public:
  static constexpr int rows = 25;
  static constexpr int cols = 80;
  static constexpr int scrollRows = 24;  // rows 1..24 scroll; row 25 stays

  Console();

  // Colours for every later write, clear and scroll fill; a foreground of 16..31 blinks.
  void setColor(int fg, int bg);
  void setColor(ColorPair colors) { setColor(colors.fg, colors.bg); }
  void hideCursor() { cursorVisible_ = false; }
  void showCursor() { cursorVisible_ = true; }
  void clearScreen();
  void placeCursor(int row, int col);

  // Each of these three is one item: it starts on the next row when it does not fit in the
  // cells left in this one (unless it already starts in column 1).
  void printText(std::string_view text);
  void printLine(std::string_view text);  // the text, then a line end
  void printNumber(float value);          // formatNumber's text and one blank
  void printSpaces(int n);
  void tabTo(int col);
  void lineEnd();
  // Writes one glyph at the print position (byte 7 rings the bell and takes no cell).
  void writeGlyph(std::uint8_t glyph);
  // Writes a glyph into a cell directly: the cell keeps its colours, nothing moves or scrolls.
  void putGlyph(int row, int col, std::uint8_t glyph);
  // Puts a whole cell, glyph and colours, as it was: nothing moves or scrolls.
  void putCell(int row, int col, const Cell& cell) { cells_[index(row, col)] = cell; }

  // The cells outside the table (the coach's panel); nothing above touches them.
  Aside& aside() { return aside_; }
  const Aside& aside() const { return aside_; }

  // Called for every byte 7 written: the game hangs the beep here.
  void onBell(std::function<void()> handler) { bell_ = std::move(handler); }

  const Cell& cell(int row, int col) const { return cells_[index(row, col)]; }
  int row() const { return row_; }
  int col() const { return col_; }
  bool cursorVisible() const { return cursorVisible_; }
  int foreground() const { return fg_; }  // as set, 16..31 for blinking
  int background() const { return bg_; }
  // The glyphs of `length` cells from (row, col), as bytes; for tests and diagnostics.
  std::string text(int row, int col, int length) const;

 private:
  static int index(int row, int col) { return (row - 1) * cols + (col - 1); }
  void fitItem(std::size_t length);
  void scroll();
  Cell blank() const;

  std::array<Cell, rows * cols> cells_{};
  int row_ = 1;
  int col_ = 1;
  int fg_ = 7;
  int bg_ = 0;
  bool cursorVisible_ = true;
  std::function<void()> bell_;
  Aside aside_;
};

}  // namespace blackjack
