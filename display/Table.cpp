#include "display/Table.h"

#include <string>
#include <string_view>

#include "display/Console.h"
#include "display/Layout.h"

namespace blackjack {

namespace {

constexpr char halfBlock = '\xDF';       // ▀
constexpr char square = '\xFE';          // ■
constexpr char doubleLine = '\xCD';      // ═
constexpr std::uint8_t cornerUp = 186;   // ║
constexpr std::uint8_t cornerEnd = 188;  // ╝

std::string repeated(char c, int n) {
  return std::string(static_cast<std::size_t>(n), c);
}

// A frame row: 1 + 51 + 1 + 26 half blocks, as four items, and the last cell alone where the
// row may take it.
void writeFrameRow(Console& console, bool withLastCell) {
  const std::string cell(1, halfBlock);
  console.printText(cell);
  console.printText(repeated(halfBlock, 51));
  console.printText(cell);
  console.printText(repeated(halfBlock, panelWidth));
  if (withLastCell) console.printText(cell);
}

struct PanelText {
  int row;
  int col;
  std::string_view text;
  bool lineEnd;
};

// The help panel's texts in the order they are written, blanks included.
constexpr PanelText panelTexts[] = {
    {2, 58, "\xFE BlAcKjAcK 21 \xFE", false},
    {3, 60, "            ", true},
    {4, 55, "MISEZ   puis  RETURN", true},
    {5, 60,
     "\xFE\xCD\xCD"
     "demo\xCD\xCD\xFE",
     true},
    {7, 55, "FONCTIONS:", true},
    {8, 57, " Return = OK", true},
    {9, 60, "(C)arte", true},
    {10, 60, "(D)oubler      ", true},
    {11, 60, "(P)aires      ", true},
    {12, 58, "Assurance:", true},
    {13, 60, "N= non", true},
    {14, 60, "O= oui ", true},
    {15, 63, "      ", true},
    {16, panelCol, " Mise maximum : 500.  ", true},
    {17, panelCol, " BlackJack paie 1,5 x  ", true},
    {18, panelCol, "               ", false},
};

struct SideLabel {
  int firstRow;
  std::string_view letters;  // one per row, blanks included
};

constexpr SideLabel sideLabels[] = {{2, "MOI  "}, {10, "VOUS  "}};

}  // namespace

void drawTableFrame(Console& console) {
  console.placeCursor(1, 1);
  writeFrameRow(console, true);
  // Each pass blanks one whole row and its last blank wraps to the next, rows 2 to 23.
  console.placeCursor(2, 1);
  for (int pass = 0; pass < 22; ++pass) {
    console.printText(" ");
    console.tabTo(dividerCol);
    console.printText(" ");
    console.tabTo(Console::cols);
    console.printText(" ");
  }
  console.placeCursor(24, 1);
  console.printText(" ");
  console.placeCursor(24, dividerCol);
  console.printText(" ");
  // Column 80 of rows 24 and 25 would scroll through the print position: set those directly.
  console.placeCursor(25, 1);
  writeFrameRow(console, false);
  console.putGlyph(25, Console::cols, cornerEnd);
  console.putGlyph(24, Console::cols, cornerUp);
  console.placeCursor(separatorRow, dividerCol);
  console.printLine(square + repeated(doubleLine, panelWidth) + square);
  console.placeCursor(1, 1);
}

void drawHelpPanel(Console& console) {
  console.setColor(inverseColors);
  for (int row = 2; row <= 18; ++row) {
    console.placeCursor(row, panelCol);
    console.printSpaces(panelWidth);
    console.lineEnd();
  }
  for (const PanelText& t : panelTexts) {
    console.placeCursor(t.row, t.col);
    console.printText(t.text);
    if (t.lineEnd) console.lineEnd();
  }
  console.setColor(normalColors);
  for (const SideLabel& label : sideLabels) {
    int row = label.firstRow;
    for (char letter : label.letters) {
      console.placeCursor(row++, 2);
      console.printLine(std::string_view(&letter, 1));
    }
  }
}

void clearPlayArea(Console& console) {
  const std::string blanks = repeated(' ', playWidth);
  for (int row = 2; row <= 24; ++row) {
    console.placeCursor(row, playCol);
    console.printText(blanks);
    // From the message row down, no line end: row 24 must not scroll.
    if (row < messageRow) console.lineEnd();
  }
}

void showHandTotal(Console& console, int cardRow, int cardCol, int total) {
  console.placeCursor(cardRow, cardCol + totalOffsetCol);
  console.printText("Total");
  console.placeCursor(cardRow + totalOffsetRow, cardCol + totalOffsetCol);
  console.printNumber(static_cast<float>(total));
}

}  // namespace blackjack
