/*
 * Holds a terminal screen as rows of cells and turns it into text, colour letters and dumps. Text
 * comes in and goes out as UTF-8 but is handled as code points, one per cell, so that a position
 * in a decoded string is also a column. Callers count rows and columns from 1, while the vectors
 * count from 0. Rows may differ in length: the first one sets the screen's width, and reads
 * through cell() fill a shorter row with blanks.
 */
#include "ScreenImage.h"

#include <algorithm>
#include <stdexcept>

namespace blackjack::e2e {
std::u32string decodeUtf8(std::string_view text) {
  std::u32string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte tells how many bytes follow, and the mask below keeps its payload bits: C3 A9
    // has one extra byte, so C3 gives 3, and 3 << 6 | 29 (hex) is E9, "é". Input is taken to be
    // well-formed; a sequence cut off at the end yields what was read so far.
    const int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
    char32_t value = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; k <= extra && i + k < text.size(); ++k) {
      value = (value << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    }
    out.push_back(value);
    i += extra + 1;
  }
  return out;
}

std::string padded(std::string text, std::size_t cells) {
  // Counts characters, not bytes: "é" padded to 3 cells gets two blanks although it takes two
  // bytes.
  const std::size_t length = decodeUtf8(text).size();
  if (length < cells) text.append(cells - length, ' ');
  return text;
}

char colourLetter(const CellLook& look) {
  const int fg = look.shownForeground();
  const int bg = look.shownBackground();
  // The order matters: a default colour gives '.' even on a blinking cell, and blinking hides
  // which colours the cell has.
  if (fg == kDefaultColour || bg == kDefaultColour) return '.';
  if (look.blink) return 'b';
  if (fg == 7 && bg == 0) return look.bold ? 'B' : 'n';
  if (fg == 0 && bg == 7) return 'i';
  if (fg == 15 && bg == 0) return 'W';
  return '?';
}

std::string utf8(char32_t glyph) {
  std::string out;
  if (glyph < 0x80) {
    out.push_back(static_cast<char>(glyph));
  } else if (glyph < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (glyph >> 6)));
    out.push_back(static_cast<char>(0x80 | (glyph & 0x3F)));
  } else if (glyph < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (glyph >> 12)));
    out.push_back(static_cast<char>(0x80 | ((glyph >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (glyph & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (glyph >> 18)));
    out.push_back(static_cast<char>(0x80 | ((glyph >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((glyph >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (glyph & 0x3F)));
  }
  return out;
}

std::string utf8(std::u32string_view text) {
  std::string out;
  for (char32_t glyph : text)
    out += utf8(glyph);
  return out;
}

const CellLook& ScreenImage::cell(int row, int column) const {
  if (row < 1 || row > rowCount() || column < 1 || column > columnCount()) {
    throw std::out_of_range("no cell at row " + std::to_string(row) + ", column " +
                            std::to_string(column));
  }
  const ScreenRow& cells = rows_[row - 1];
  // A row last drawn before the terminal grew is shorter than the screen: its new cells are
  // blank, as the terminal shows them.
  static const CellLook blank;
  return column <= static_cast<int>(cells.size()) ? cells[column - 1] : blank;
}

std::string ScreenImage::rowText(int row) const {
  return text(row, 1, columnCount());
}

std::string ScreenImage::text(int row, int column, int length) const {
  std::string out;
  // Only the right edge clips; a row or starting column below 1 makes cell() throw.
  for (int c = column; c < column + length && c <= columnCount(); ++c) {
    out += utf8(cell(row, c).glyph);
  }
  return out;
}

ScreenImage::Place ScreenImage::find(std::string_view needle, int fromRow) const {
  const std::u32string wanted = decodeUtf8(needle);
  for (int row = fromRow; row <= rowCount(); ++row) {
    std::u32string line;
    for (const CellLook& look : rows_[row - 1])
      line.push_back(look.glyph);
    // Each row is searched by itself, so text running over a row's end is not found. An empty
    // needle matches at column 1 of the first row searched.
    if (const auto at = line.find(wanted); at != std::u32string::npos) {
      return {row, static_cast<int>(at) + 1};
    }
  }
  return {};
}

void ScreenImage::write(int row, int column, std::string_view text, CellLook look) {
  for (char32_t glyph : decodeUtf8(text)) {
    look.glyph = glyph;
    // The checked access throws when the text runs past the stored row, after the cells before
    // that point have been written.
    rows_.at(row - 1).at(column - 1) = look;
    ++column;
  }
}

ScreenImage ScreenImage::cropped(int rows, int columns) const {
  std::vector<ScreenRow> kept;
  for (int row = 0; row < rows && row < rowCount(); ++row) {
    const ScreenRow& cells = rows_[static_cast<std::size_t>(row)];
    // A row stored shorter than the crop keeps its own length.
    kept.emplace_back(cells.begin(), cells.begin() + std::min<std::size_t>(columns, cells.size()));
  }
  ScreenImage image(std::move(kept));
  // A new image starts with the cursor shown, and equality compares that flag, so it has to be
  // carried over.
  image.setCursorVisible(cursorVisible_);
  return image;
}

std::string ScreenImage::rowColours(int row) const {
  std::string colours;
  for (const CellLook& look : rows_.at(row - 1))
    colours.push_back(colourLetter(look));
  return colours;
}

std::string ScreenImage::dump() const {
  std::string out = std::string("screen, cursor ") + (cursorVisible_ ? "shown" : "hidden") +
                    " (row: text | colours: n grey on black, i black on grey, b blinking, "
                    "B bold, W bright white, . default, ? other):\n";
  for (int row = 1; row <= rowCount(); ++row) {
    std::string number = std::to_string(row);
    if (number.size() < 2) number.insert(0, " ");
    out += number + ": " + rowText(row) + " | " + rowColours(row) + "\n";
  }
  return out;
}

}  // namespace blackjack::e2e
