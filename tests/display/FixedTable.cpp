#include "FixedTable.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "display/Console.h"
#include "display/Table.h"

namespace blackjack::testing {

namespace {

// The table as it stands after start-up, one line per row (each line ends in '|'). Blanks are
// blanks and a "." is a full stop; the mask below tells which cells are in inverse colours.
constexpr std::array<std::string_view, 25> tablePicture = {
    "▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀|",
    " M                                                       ■ BlAcKjAcK 21 ■       |",
    " O                                                                              |",
    " I                                                    MISEZ   puis  RETURN      |",
    "                                                           ■══demo══■           |",
    "                                                                                |",
    "                                                      FONCTIONS:                |",
    "                                                         Return = OK            |",
    "                                                           (C)arte              |",
    " V                                                         (D)oubler            |",
    " O                                                         (P)aires             |",
    " U                                                       Assurance:             |",
    " S                                                         N= non               |",
    "                                                           O= oui               |",
    "                                                                                |",
    "                                                      Mise maximum : 500.       |",
    "                                                      BlackJack paie 1,5 x      |",
    "                                                                                |",
    "                                                    ■══════════════════════════■|",
    "                                                                                |",
    "                                                                                |",
    "                                                                                |",
    "                                                                                |",
    "                                                                               ║|",
    "▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀╝|",
};

// '#' marks the cells in black on light grey; every other cell is light grey on black.
constexpr std::array<std::string_view, 25> inverseMask = {
    "                                                                                |",
    "                                                     ########################## |",
    "                                                     ########################## |",
    "                                                     ########################## |",
    "                                                     ########################## |",
    "                                                     ########################## |",
    "                                                     ########################## |",
    "                                                     ########################## |",
    "                                                     ########################## |",
    "                                                     ########################## |",
    "                                                     ########################## |",
    "                                                     ########################## |",
    "                                                     ########################## |",
    "                                                     ########################## |",
    "                                                     ########################## |",
    "                                                     ########################## |",
    "                                                     ########################## |",
    "                                                     ########################## |",
    "                                                                                |",
    "                                                                                |",
    "                                                                                |",
    "                                                                                |",
    "                                                                                |",
    "                                                                                |",
    "                                                                                |",
};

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

// Compares every cell with the picture: the glyph and its colours.
void expectFixedTable(const Console& console, const std::function<bool(int, int)>& skip) {
  const Cell normal{' ', 7, 0, false};
  const Cell inverse{' ', 0, 7, false};
  for (int row = 1; row <= Console::rows; ++row) {
    const std::vector<std::uint8_t> glyphs = cp437(tablePicture[row - 1]);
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
