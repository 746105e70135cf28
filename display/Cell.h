#pragma once

#include <cstdint>

namespace blackjack {

// One character cell: a code page 437 glyph and its colours.
struct Cell {
  std::uint8_t glyph = ' ';
  std::uint8_t fg = 7;  // 0..15
  std::uint8_t bg = 0;  // 0..7
  bool blink = false;

  friend bool operator==(const Cell&, const Cell&) = default;
};

}  // namespace blackjack
