#include "FixedTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "display/Console.h"
#include "display/Table.h"
#include "lines/Lines.h"

namespace blackjack::testing {

namespace {

// The code page 437 bytes of a picture line written with the glyphs a terminal shows.
std::vector<std::uint8_t> cp437(std::string_view line) {
  struct Glyph {
    std::string_view utf8;
    std::uint8_t byte;
  };
  constexpr Glyph glyphs[] = {
      {"\u2580", 223}, {"\u25A0", 254}, {"\u2550", 205}, {"\u2551", 186}, {"\u255D", 188}};
  line.remove_suffix(1);  // the '|' that shows where the row ends
  std::vector<std::uint8_t> out;
  while (!line.empty()) {
    std::size_t length = 1;
    std::uint8_t byte = static_cast<std::uint8_t>(line[0]);
    for (const Glyph& g : glyphs) {
      if (line.starts_with(g.utf8)) {
        length = g.utf8.size();
        byte = g.byte;
      }
    }
    out.push_back(byte);
    line.remove_prefix(length);
  }
  return out;
}

}  // namespace

// Compares every cell with the picture: the table as it stands after start-up, kept in
// fixed-table.txt as a terminal shows it, one line per row (each line ends in '|'): blanks are
// blanks and a "." is a full stop. In fixed-table-inverse.txt a '#' marks each cell in black on
// light grey; every other cell is light grey on black.
void expectFixedTable(const Console& console, const std::function<bool(int, int)>& skip) {
  const Cell normal{' ', 7, 0, false};
  const Cell inverse{' ', 0, 7, false};
  static const std::vector<std::string> tablePicture = lines::fixtureRows("fixed-table.txt");
  static const std::vector<std::string> inverseMask = lines::fixtureRows("fixed-table-inverse.txt");
  ASSERT_EQ(tablePicture.size(), std::size_t(Console::rows)) << "fixed-table.txt";
  ASSERT_EQ(inverseMask.size(), std::size_t(Console::rows)) << "fixed-table-inverse.txt";
  for (int row = 1; row <= Console::rows; ++row) {
    const std::vector<std::uint8_t> glyphs = cp437(tablePicture[row - 1]);
    ASSERT_EQ(inverseMask[row - 1].size(), 81u) << "inverse row " << row;
    ASSERT_EQ(glyphs.size(), 80u) << "picture row " << row;
    for (int col = 1; col <= Console::cols; ++col) {
      if (skip && skip(row, col)) continue;
      Cell expected = inverseMask[row - 1][col - 1] == '#' ? inverse : normal;
      expected.glyph = glyphs[col - 1];
      EXPECT_EQ(console.cell(row, col), expected) << "row " << row << ", column " << col;
    }
  }
}

// Start-up's drawing: a cleared screen, then the frame, then the panel over it.
void drawFixedTable(Console& console) {
  console.setColor(7, 0);
  console.clearScreen();
  drawTableFrame(console);
  drawHelpPanel(console);
}

}  // namespace blackjack::testing
