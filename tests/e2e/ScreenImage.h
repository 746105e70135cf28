#pragma once

// What a terminal shows: a grid of cells, each with its character, colours and attributes,
// read back from the emulator the game is run under. Rows and columns count from 1, as the
// game places its texts.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace blackjack::e2e {

// A colour that is not one of the palette's indexed colours.
inline constexpr int kDefaultColour = -1;  // the terminal's own default foreground/background
inline constexpr int kDirectColour = -2;   // a colour given as red, green and blue

struct CellLook {
  char32_t glyph = U' ';  // an empty cell reads as a blank
  std::int16_t foreground = kDefaultColour;
  std::int16_t background = kDefaultColour;
  bool bold = false;
  bool blink = false;
  bool reverse = false;

  // The colours as a person sees them, once reverse video has swapped them.
  int shownForeground() const { return reverse ? background : foreground; }
  int shownBackground() const { return reverse ? foreground : background; }

  friend bool operator==(const CellLook&, const CellLook&) = default;
};

using ScreenRow = std::vector<CellLook>;

std::string utf8(char32_t glyph);
std::string utf8(std::u32string_view text);
std::u32string decodeUtf8(std::string_view text);
// `text` with blanks added up to `cells` characters.
std::string padded(std::string text, std::size_t cells);

// One letter for the colours of a cell, as a screen dump shows them: n grey on black,
// i black on grey, b blinking, B bold, W bright white, . a default colour, ? anything else.
char colourLetter(const CellLook& look);

class ScreenImage {
 public:
  ScreenImage() = default;
  explicit ScreenImage(std::vector<ScreenRow> rows) : rows_(std::move(rows)) {}

  // A blank screen in the given colours.
  ScreenImage(int rows, int columns, CellLook blank)
      : rows_(static_cast<std::size_t>(rows), ScreenRow(static_cast<std::size_t>(columns), blank)) {
  }

  void setRow(int row, ScreenRow cells) { rows_.at(row - 1) = std::move(cells); }
  // Writes `text` from (row, column) on, one character per cell, in the colours of `look`.
  void write(int row, int column, std::string_view text, CellLook look);
  bool cursorVisible() const { return cursorVisible_; }
  void setCursorVisible(bool visible) { cursorVisible_ = visible; }

  int rowCount() const { return static_cast<int>(rows_.size()); }
  int columnCount() const { return rows_.empty() ? 0 : static_cast<int>(rows_.front().size()); }

  const CellLook& cell(int row, int column) const;
  // The characters of one whole row, in UTF-8, one character per cell.
  std::string rowText(int row) const;
  // `length` cells from (row, column), clipped at the end of the row.
  std::string text(int row, int column, int length) const;
  // The first place of `needle` on the screen, row and column; {0, 0} when it is not shown.
  struct Place {
    int row = 0;
    int column = 0;
    bool found() const { return row != 0; }
  };
  Place find(std::string_view needle, int fromRow = 1) const;
  bool contains(std::string_view needle) const { return find(needle).found(); }

  // The top-left `rows` x `columns` of the screen.
  ScreenImage cropped(int rows, int columns) const;
  // The colour letters of one row.
  std::string rowColours(int row) const;
  // Every row numbered, with its text and colour letters, for failure messages.
  std::string dump() const;

  friend bool operator==(const ScreenImage&, const ScreenImage&) = default;

 private:
  std::vector<ScreenRow> rows_;
  bool cursorVisible_ = true;
};

}  // namespace blackjack::e2e
