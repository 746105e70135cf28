/*
 * Builds the screen a test expects from a terminal lacking some glyphs, swapping characters cell
 * by cell through two index-matched strings.
 */
#include "StandIns.h"

namespace blackjack::e2e {

namespace {

// The stand-in of each of kGlyphsWithStandIns, in the same order.
const std::u32string kStandIns = U"-+|=*hdcs#";

}  // namespace

ScreenImage withStandIns(const ScreenImage& screen, const std::u32string& glyphs) {
  std::vector<ScreenRow> rows;
  for (int row = 1; row <= screen.rowCount(); ++row) {
    ScreenRow cells;
    for (int column = 1; column <= screen.columnCount(); ++column) {
      CellLook look = screen.cell(row, column);
      if (glyphs.find(look.glyph) != std::u32string::npos) {
        // ♥ is at index 5, giving 'h'; a glyph outside kGlyphsWithStandIns makes at() throw.
        look.glyph = kStandIns.at(kGlyphsWithStandIns.find(look.glyph));
      }
      cells.push_back(look);
    }
    rows.push_back(std::move(cells));
  }
  ScreenImage out(std::move(rows));
  // The rows carry only cells, so cursor visibility is copied separately.
  out.setCursorVisible(screen.cursorVisible());
  return out;
}

}  // namespace blackjack::e2e
