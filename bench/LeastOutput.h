#pragma once

// The least bytes that bring an xterm-256color terminal from one screen to the next, in the
// words the game may use there in a UTF-8 locale (no REP): every cursor move of the entry
// (cup, hpa, vpa, cuf, cub, cuf1, CR, LF, BS) and their sums, colours and attributes in one
// combined SGR, sgr0 where an attribute goes off, ech and el in the pen's background (bce), a
// clear in the colour of any blank, the cursor shown (ESC [ ? 25 h) and hidden. Each row is
// encoded by a search over every way of covering its changed cells (writing over unchanged
// ones, erasing runs of blanks, moving), the cursor and the pen carried from row to row. The
// bytes are made, not only counted, so that a replay through libvterm proves them.

#include <optional>
#include <string>
#include <utility>

#include "ScreenImage.h"

namespace blackjack::bench {

class LeastOutput {
 public:
  LeastOutput();

  // The bytes from the screen shown so far to `next`, with the cursor at `cursor` (row,
  // column) where it is visible.
  std::string toScreen(const e2e::ScreenImage& next, std::pair<int, int> cursor);

 private:
  // The pen of a terminal the game has not yet set: whatever the shell left.
  static constexpr int kUnknownPen = -3;
  struct Pen {
    int fg = e2e::kDefaultColour;
    int bg = e2e::kDefaultColour;
    bool bold = false;
    bool blink = false;
    bool reverse = false;
    friend bool operator==(const Pen&, const Pen&) = default;
  };
  struct State {
    Pen pen;
    int row = 1;  // 0: unknown (after the last column, where a terminal may wrap)
    int col = 1;
    std::optional<bool> cursorShown;  // nothing: not known
  };
  struct Encoded {
    std::string bytes;
    State state;
  };

  static Pen penOf(const e2e::CellLook& cell);
  static std::string penChange(const Pen& from, const Pen& to);
  static std::string move(int fromRow, int fromCol, int toRow, int toCol);
  Encoded encode(const e2e::ScreenImage& from, const e2e::ScreenImage& to, State state,
                 std::pair<int, int> cursor) const;

  e2e::ScreenImage shown_;
  State state_;
};

}  // namespace blackjack::bench
