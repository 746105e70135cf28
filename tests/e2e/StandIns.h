#pragma once

// The ASCII characters the game shows in place of its glyphs where the terminal cannot show
// them in one cell: the frame's half blocks and lines, the squares, the suits and the sun of
// the face-down card.

#include <string>

#include "ScreenImage.h"

namespace blackjack::e2e {

// Every glyph of the table that has a stand-in.
inline const std::u32string kGlyphsWithStandIns = U"▀╝║═■♥♦♣♠☼";

// `screen` with each of `glyphs` (from kGlyphsWithStandIns) shown as its stand-in.
ScreenImage withStandIns(const ScreenImage& screen,
                         const std::u32string& glyphs = kGlyphsWithStandIns);

}  // namespace blackjack::e2e
