#include "StandIns.h"

namespace blackjack::e2e {

namespace {

char32_t standInOf(char32_t glyph) {
  switch (glyph) {
    case U'▀':
      return U'-';
    case U'╝':
      return U'+';
    case U'║':
      return U'|';
    case U'═':
      return U'=';
    case U'■':
      return U'*';
    case U'♥':
      return U'h';
    case U'♦':
      return U'd';
    case U'♣':
      return U'c';
    case U'♠':
      return U's';
    case U'☼':
      return U'#';
    default:
      return glyph;
  }
}

}  // namespace

ScreenImage withStandIns(const ScreenImage& screen, const std::u32string& glyphs) {
  std::vector<ScreenRow> rows;
  for (int row = 1; row <= screen.rowCount(); ++row) {
    ScreenRow cells;
    for (int column = 1; column <= screen.columnCount(); ++column) {
      CellLook look = screen.cell(row, column);
      if (glyphs.find(look.glyph) != std::u32string::npos) look.glyph = standInOf(look.glyph);
      cells.push_back(look);
    }
    rows.push_back(std::move(cells));
  }
  ScreenImage out(std::move(rows));
  out.setCursorVisible(screen.cursorVisible());
  return out;
}

}  // namespace blackjack::e2e
