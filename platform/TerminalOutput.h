#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "display/Console.h"
#include "platform/Cp437.h"

namespace blackjack::platform {

// What the terminal is told, as bytes, read once from its description. An empty string is a
// capability the terminal lacks.
struct TerminalCodes {
  std::string resetAttributes;  // sgr0
  std::string boldOn;           // bold
  std::string blinkOn;          // blink
  std::string reverseOn;        // rev
  std::string cursorHidden;     // civis
  std::string cursorShown;      // cnorm
  std::string clearAll;         // clear
  std::string bellRing;         // bel
  int colorCount = 0;           // colors
  // By PC colour (0 black, 1 blue, ... 7 light grey, 8..15 bright); empty without colours.
  // Where the terminal has fewer than 16 colours, 8..15 hold the dark colour: bold brightens.
  std::array<std::string, 16> foreground;
  std::array<std::string, 8> background;
  // cup, for a row and a column counted from 1.
  std::function<std::string(int row, int col)> moveTo;

  // What shortens the output where the terminal has it; empty (or false) where it does not.
  bool backColourErase = false;                  // bce: an erase fills with the current background
  std::string eraseToLineEnd;                    // el
  std::function<std::string(int n)> eraseChars;  // ech: n cells from the cursor, which stays
  std::string carriageReturn;                    // cr
  std::string lineDown;                          // cud1: down one row, same column
  std::string right;                             // cuf1
  std::string left;                              // cub1
  std::function<std::string(int col)> toColumn;  // hpa, a column counted from 1
  std::function<std::string(int row)> toRow;     // vpa, a row counted from 1
  std::function<std::string(int n)> rightBy;     // cuf
  std::function<std::string(int n)> leftBy;      // cub
  // rep, less its leading character: repeats the character written last `n` more times.
  std::function<std::string(int n)> repeatLast;
};

// The codes as the game uses them under the locale's character set. In UTF-8 they repeat
// nothing, as ncurses does: many terminals that call themselves xterm repeat only ASCII, or
// nothing at all, and there the table would come out in pieces.
TerminalCodes codesForCharacterSet(TerminalCodes codes, bool utf8);

// Mirrors the console model to the terminal in the least bytes: it keeps what the terminal
// shows (front) and what the model holds (back), and sends only the cells that differ, with
// the colours and the cursor moves they need, as one string to be written at once. Where the
// terminal offers them, a screen is cleared in the colour of its commonest blank, a row's
// blank end is erased rather than written, a run of one ASCII glyph is sent once and repeated, and
// each cursor move takes the shortest form there is.
class TerminalOutput {
 public:
  TerminalOutput(TerminalCodes codes, GlyphTable glyphs);

  // The terminal's size, as last read: the table's blanks are erased in its colours only
  // where nothing beyond the table would be coloured with them.
  void setScreenSize(int cols, int rows) {
    screenCols_ = cols;
    screenRows_ = rows;
  }
  // The model to show next.
  void take(const Console& console);
  // The bytes that bring the terminal from what it shows to the model taken last, the bells
  // rung since the last render first; empty when nothing changed.
  std::string render();
  std::string present(const Console& console) {
    take(console);
    return render();
  }
  // The terminal bell rings with the next render, once for every ring: wrong keys typed ahead
  // are answered without a present between them, and each still beeps.
  void ringBell() { ++bellsPending_; }
  // The bell's bytes for each ring since the last time, once.
  std::string takeBell();
  // What the terminal shows is unknown (start, resize, coming back to the foreground): the next
  // render clears the screen and sends every cell.
  void invalidate() { frontValid_ = false; }
  // A text on a cleared screen in the terminal's own colours, the cursor hidden (the table is
  // not shown meanwhile: the next render draws it whole).
  std::string notice(std::string_view text);
  // Attributes reset and the cursor shown, on the line below the table where it stands (after
  // a notice, on the line below the notice), for the shell's prompt.
  std::string leaveBytes(bool tableShown) const;
  // Where the cells outside the table go: their top-left corner, or nowhere. A change shows
  // with the next render, which draws everything again.
  void placeAside(std::optional<std::pair<int, int>> topLeft);

 private:
  struct Frame {
    std::array<Cell, Console::rows * Console::cols> cells{};
    int row = 1;
    int col = 1;
    bool cursorVisible = false;
    std::array<Cell, Aside::rows * Aside::cols> aside{};
    bool asideUsed = false;
  };
  // The attributes a cell is drawn with, in terminal terms; -1: no colour set.
  struct Pen {
    int fg = -1;
    int bg = -1;
    bool bold = false;
    bool blink = false;
    bool reverse = false;
    friend bool operator==(const Pen&, const Pen&) = default;
  };
  enum class CursorShown { unknown, yes, no };

  // The terminal's state as the bytes sent so far left it, kept to try two ways of sending.
  struct Sent {
    Pen pen;
    bool penKnown = false;
    int row = 0;  // 0: unknown (after a glyph in the last column, the terminal may wrap)
    int col = 0;
  };

  Pen penFor(const Cell& cell) const;
  bool isBlank(const Cell& cell) const { return glyphs_[cell.glyph] == " "; }
  // Whether an erase leaves blanks that look exactly like cells drawn with `pen`.
  bool erasesAs(const Pen& pen) const;
  void usePen(const Pen& pen, std::string& out);
  void moveTo(int row, int col, std::string& out);
  std::string shortestMove(int row, int col);
  // cup to (row, col).
  std::string absoluteMove(int row, int col);
  // The shortest move along the row the cursor is on, by `across` columns to `col`: empty
  // where the cursor does not move, nothing where the terminal has no such move.
  std::optional<std::string> shortestAcross(int col, int across);
  void forgetTerminalState();
  // Clears the screen in the colour of the commonest blank, where the terminal can; false
  // where it cannot, the screen then cleared in the terminal's own colours.
  bool clearUnderBlank(std::string& out);
  void renderRow(int row, std::string& out);
  // The changed cells of `row` from `from` to `to`, each run of one glyph sent once.
  void sendCells(int row, int from, int to, std::string& out);
  bool changed(std::size_t i) const { return !frontValid_ || front_.cells[i] != back_.cells[i]; }
  // The cells outside the table, where they are placed; `cleared`: the render began with a
  // clear of the screen.
  void renderAside(bool cleared, std::string& out);

  TerminalCodes codes_;
  GlyphTable glyphs_;
  // The cursor move to each cell (and to each column, and each row), made by the terminal's
  // description once, when first needed: building it anew for every run of changed cells was
  // a good part of answering a key. The cells' moves are packed in one text, each after its
  // length, with where each starts by cell (0: not made yet): a string for each of the 2,000
  // cells, most of which a game never moves to, was a third of the heap at the first table.
  std::vector<std::uint32_t> moveStarts_;
  std::string movesMade_;
  std::vector<std::string> columnMoves_;
  std::vector<std::string> rowMoves_;
  std::vector<std::string> rightMoves_;
  std::vector<std::string> leftMoves_;
  // What shows the cursor hidden by civis: cnorm would also stop a blink the game never set.
  std::string cursorUnhidden_;
  std::optional<std::pair<int, int>> asideAt_;
  Frame back_;
  Frame front_;
  bool frontValid_ = false;
  int bellsPending_ = 0;
  Sent sent_;
  int screenCols_ = 0;  // 0: not known
  int screenRows_ = 0;
  CursorShown cursorShown_ = CursorShown::unknown;
};

}  // namespace blackjack::platform
