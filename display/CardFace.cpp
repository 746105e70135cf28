#include "display/CardFace.h"

#include <array>
#include <initializer_list>
#include <string>

#include "base/RankName.h"
#include "display/Console.h"
#include "display/Layout.h"

namespace blackjack {

namespace {

constexpr int gridCells = 35;  // 7 rows of 5; cell 0 is the bottom left, 34 the top right
constexpr int gridWidth = 5;
constexpr int gridRows = 7;
constexpr char blank = ' ';
constexpr char backGlyph = '\x0F';  // ☼

using FaceGrid = std::array<char, gridCells>;
using Cells = std::initializer_list<int>;

// The pip pieces the patterns are built from.
constexpr Cells sixPips = {6, 8, 16, 18, 26, 28};
constexpr Cells fourPips = {11, 13, 21, 23};
constexpr Cells pictureRing = {6, 7, 8, 11, 13, 16, 18, 21, 23, 26, 27, 28};
constexpr int centre = 17;

char suitOf(int slot) {
  if (slot > 39) return '\x05';  // ♣
  if (slot > 26) return '\x03';  // ♥
  if (slot > 13) return '\x04';  // ♦
  return '\x06';                 // ♠
}

void fill(FaceGrid& grid, Cells cells, char glyph) {
  for (int i : cells)
    grid[static_cast<std::size_t>(i)] = glyph;
}

void fillPips(FaceGrid& grid, int rank, char suit) {
  switch (rank) {
    case 1:
      fill(grid, {centre}, suit);
      break;
    case 2:
      fill(grid, {12, 22}, suit);
      break;
    case 3:
      fill(grid, {7, centre, 27}, suit);
      break;
    case 4:
      fill(grid, fourPips, suit);
      break;
    case 5:
      fill(grid, {6, 8, centre, 26, 28}, suit);
      break;
    case 10:
      fill(grid, fourPips, suit);
      fill(grid, sixPips, suit);
      break;
    default:  // 6 to 9: the six-pip base and what each adds
      fill(grid, sixPips, suit);
      if (rank == 7 || rank == 9) fill(grid, {centre}, suit);
      if (rank == 8) fill(grid, {12, 22}, suit);
      if (rank == 9) fill(grid, {7, 27}, suit);
      break;
  }
}

// The label of every rank but the 10, which takes two cells in each corner, and the letter in
// the middle of a picture card.
char rankLetter(int rank) {
  return rankNames[rank][0];
}

FaceGrid buildFace(int slot, int rank) {
  FaceGrid grid;
  grid.fill(blank);
  const char suit = suitOf(slot);
  if (rank > 10) {
    fill(grid, pictureRing, suit);
    grid[centre] = rankLetter(rank);
  } else {
    fillPips(grid, rank, suit);
  }
  if (rank == 10) {
    fill(grid, {0, 33}, '1');
    fill(grid, {1, 34}, '0');
  } else {
    fill(grid, {0, 34}, rankLetter(rank));
  }
  return grid;
}

}  // namespace

void drawCardFace(Console& console, int cardRow, int cardCol, int slot, int rank) {
  const FaceGrid grid = buildFace(slot, rank);
  console.setColor(inverseColors);
  // Every cell is written, blanks too, so the face hides whatever was under it.
  const int gridBottomRow = cardRow + 5;
  for (int gridRow = 0; gridRow < gridRows; ++gridRow) {
    console.placeCursor(gridBottomRow - gridRow, cardCol + 2);
    for (int c = 0; c < gridWidth; ++c)
      console.printText(std::string(1, grid[static_cast<std::size_t>(gridRow * gridWidth + c)]));
  }
  console.setColor(normalColors);
}

void drawCardBack(Console& console) {
  console.setColor(inverseColors);
  // The back fills the cells the hole card's face will take.
  for (int line = gridRows; line >= 1; --line) {
    console.placeCursor(dealerCardRow - 2 + line, holeCardCol + 2);
    console.printLine(std::string(gridWidth, backGlyph));
  }
  console.setColor(normalColors);
}

}  // namespace blackjack
