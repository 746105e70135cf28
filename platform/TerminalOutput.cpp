#include "platform/TerminalOutput.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

namespace blackjack::platform {

TerminalCodes codesForCharacterSet(TerminalCodes codes, bool utf8) {
  if (utf8) codes.repeatLast = nullptr;
  return codes;
}

namespace {

// cnorm shows the cursor hidden by civis and also stops a blinking one; the game never makes it
// blink, so where cnorm holds the inverse of civis (xterm: ESC [ ? 25 h) that alone is sent,
// and a cursor the user has blinking goes on blinking.
std::string unhiding(const TerminalCodes& codes) {
  std::string show = codes.cursorHidden;
  if (show.empty() || show.back() != 'l') return codes.cursorShown;
  show.back() = 'h';
  return codes.cursorShown.find(show) == std::string::npos ? codes.cursorShown : show;
}

// Consecutive attribute and colour codes of the form ESC [ n m go out as one, ESC [ a ; b m.
std::string combinedSgr(std::string_view codes) {
  std::string out;
  std::vector<std::string_view> params;
  const auto flush = [&] {
    if (params.empty()) return;
    out += "\x1b[";
    for (std::size_t k = 0; k < params.size(); ++k) {
      if (k > 0) out += ';';
      // An empty parameter is a 0; written out where it is not alone, for the terminals
      // that read an empty one among others otherwise.
      out += params[k].empty() && params.size() > 1 ? std::string_view("0") : params[k];
    }
    out += 'm';
    params.clear();
  };
  std::size_t i = 0;
  while (i < codes.size()) {
    if (codes.compare(i, 2, "\x1b[") == 0) {
      const std::size_t end = codes.find_first_not_of("0123456789;:", i + 2);
      if (end != std::string_view::npos && codes[end] == 'm') {
        params.push_back(codes.substr(i + 2, end - i - 2));
        i = end + 1;
        continue;
      }
    }
    flush();
    out += codes[i++];
  }
  flush();
  return out;
}

}  // namespace

TerminalOutput::TerminalOutput(TerminalCodes codes, GlyphTable glyphs)
    : codes_(std::move(codes)), glyphs_(std::move(glyphs)), cursorUnhidden_(unhiding(codes_)) {}

void TerminalOutput::take(const Console& console) {
  for (int row = 1; row <= Console::rows; ++row) {
    for (int col = 1; col <= Console::cols; ++col)
      back_.cells[(row - 1) * Console::cols + (col - 1)] = console.cell(row, col);
  }
  back_.row = console.row();
  back_.col = console.col();
  back_.cursorVisible = console.cursorVisible();
  const Aside& aside = console.aside();
  back_.asideUsed = aside.used();
  if (back_.asideUsed) {
    for (int row = 1; row <= Aside::rows; ++row) {
      for (int col = 1; col <= Aside::cols; ++col)
        back_.aside[(row - 1) * Aside::cols + (col - 1)] = aside.cell(row, col);
    }
  }
}

void TerminalOutput::placeAside(std::optional<std::pair<int, int>> topLeft) {
  if (topLeft == asideAt_) return;
  asideAt_ = topLeft;
  if (back_.asideUsed) invalidate();
}

std::string TerminalOutput::takeBell() {
  std::string out;
  for (; bellsPending_ > 0; --bellsPending_)
    out += codes_.bellRing;
  return out;
}

void TerminalOutput::forgetTerminalState() {
  sent_ = Sent{};
  cursorShown_ = CursorShown::unknown;
}

TerminalOutput::Pen TerminalOutput::penFor(const Cell& cell) const {
  Pen pen;
  const bool bright = cell.fg >= 8;
  if (codes_.colorCount >= 16) {
    pen.fg = cell.fg;
    pen.bg = cell.bg;
  } else if (codes_.colorCount >= 8) {
    pen.fg = cell.fg % 8;
    pen.bg = cell.bg;
    pen.bold = bright;
  } else {
    // No colours: the light background of the panel and the cards is shown in reverse.
    pen.reverse = cell.bg > cell.fg;
    pen.bold = bright;
  }
  if (cell.blink) {
    if (codes_.blinkOn.empty()) {
      pen.bold = true;
    } else {
      pen.blink = true;
    }
  }
  return pen;
}

bool TerminalOutput::erasesAs(const Pen& pen) const {
  // An erase takes the background only (and only with bce; without it, the terminal's own),
  // never bold, blink or reverse.
  if (pen.bold || pen.blink || pen.reverse) return false;
  return codes_.backColourErase || (pen.fg < 0 && pen.bg < 0);
}

void TerminalOutput::usePen(const Pen& pen, std::string& out) {
  if (sent_.penKnown && pen == sent_.pen) return;
  // Attributes only go off all together, and the colours with them.
  const Pen& was = sent_.pen;
  const bool dropsAttribute =
      (was.bold && !pen.bold) || (was.blink && !pen.blink) || (was.reverse && !pen.reverse);
  std::string codes;
  if (!sent_.penKnown || dropsAttribute) {
    codes += codes_.resetAttributes;
    sent_.pen = Pen{};
    sent_.penKnown = true;
  }
  if (pen.bold && !sent_.pen.bold) codes += codes_.boldOn;
  if (pen.blink && !sent_.pen.blink) codes += codes_.blinkOn;
  if (pen.reverse && !sent_.pen.reverse) codes += codes_.reverseOn;
  if (pen.fg >= 0 && pen.fg != sent_.pen.fg) codes += codes_.foreground[pen.fg];
  if (pen.bg >= 0 && pen.bg != sent_.pen.bg) codes += codes_.background[pen.bg];
  out += combinedSgr(codes);
  sent_.pen = pen;
}

namespace {

// The text a capability gives for `n`, made once and kept in `cache` (n from 1).
const std::string& cached(std::vector<std::string>& cache, int n,
                          const std::function<std::string(int)>& make) {
  if (cache.size() <= static_cast<std::size_t>(n)) cache.resize(n + 1);
  std::string& text = cache[n];
  if (text.empty()) text = make(n);
  return text;
}

void keepShorter(std::string& best, std::string candidate) {
  if (!candidate.empty() && candidate.size() < best.size()) best = std::move(candidate);
}

std::string times(const std::string& text, int n) {
  std::string out;
  for (int i = 0; i < n; ++i)
    out += text;
  return out;
}

}  // namespace

std::optional<std::string> TerminalOutput::shortestAcross(int col, int across) {
  if (across == 0) return std::string{};
  std::optional<std::string> best;
  const auto keep = [&](std::string candidate) {
    if (!candidate.empty() && (!best || candidate.size() < best->size()))
      best = std::move(candidate);
  };
  if (col == 1) keep(codes_.carriageReturn);
  if (codes_.toColumn) keep(cached(columnMoves_, col, codes_.toColumn));
  if (across > 0 && codes_.rightBy) keep(cached(rightMoves_, across, codes_.rightBy));
  if (across < 0 && codes_.leftBy) keep(cached(leftMoves_, -across, codes_.leftBy));
  if (across > 0 && across <= 4) keep(times(codes_.right, across));
  if (across < 0 && across >= -4) keep(times(codes_.left, -across));
  return best;
}

std::string TerminalOutput::absoluteMove(int row, int col) {
  if (moveStarts_.empty()) moveStarts_.assign(Console::rows * Console::cols, 0);
  std::uint32_t& start = moveStarts_[(row - 1) * Console::cols + (col - 1)];
  if (start == 0) {
    std::string text = codes_.moveTo(row, col);
    // A length that does not fit its byte is made anew each time (no terminal has one).
    if (text.empty() || text.size() > 255) return text;
    movesMade_ += static_cast<char>(text.size());
    start = static_cast<std::uint32_t>(movesMade_.size());
    movesMade_ += text;
  }
  return movesMade_.substr(start, static_cast<unsigned char>(movesMade_[start - 1]));
}

// The shortest way from where the cursor is to (row, col), within the table: cup, or a move
// down that keeps the column (LF, vpa) with a move along the row.
std::string TerminalOutput::shortestMove(int row, int col) {
  std::string best = absoluteMove(row, col);
  if (sent_.row == 0) return best;  // where the cursor is, is not known
  const std::optional<std::string> along = shortestAcross(col, col - sent_.col);
  if (!along) return best;
  const int down = row - sent_.row;
  if (down == 0) {
    keepShorter(best, *along);
  } else if (down > 0) {
    if (down <= 4 && !codes_.lineDown.empty())
      keepShorter(best, times(codes_.lineDown, down) + *along);
    if (codes_.toRow) keepShorter(best, cached(rowMoves_, row, codes_.toRow) + *along);
  }
  return best;
}

void TerminalOutput::moveTo(int row, int col, std::string& out) {
  if (sent_.row == row && sent_.col == col) return;
  if (row < 1 || row > Console::rows || col < 1 || col > Console::cols) {
    out += codes_.moveTo(row, col);
  } else {
    out += shortestMove(row, col);
  }
  sent_.row = row;
  sent_.col = col;
}

bool TerminalOutput::clearUnderBlank(std::string& out) {
  // A clear colours the whole screen: only one the very size of the table.
  if (screenCols_ != Console::cols || screenRows_ != Console::rows) return false;
  // The commonest blank cell among those an erase can draw.
  std::array<int, 256> counts{};
  int best = -1;
  for (const Cell& cell : back_.cells) {
    if (!isBlank(cell) || cell.blink || !erasesAs(penFor(cell))) continue;
    const int key = cell.fg * 16 + cell.bg;
    if (best < 0 || ++counts[key] > counts[best]) best = key;
  }
  if (best < 0) return false;
  const Cell blank{' ', static_cast<std::uint8_t>(best / 16), static_cast<std::uint8_t>(best % 16),
                   false};
  usePen(penFor(blank), out);
  out += codes_.clearAll;
  front_.cells.fill(blank);
  return true;
}

void TerminalOutput::sendCells(int row, int from, int to, std::string& out) {
  const std::size_t rowStart = static_cast<std::size_t>(row - 1) * Console::cols;
  for (int col = from; col <= to; ++col) {
    const std::size_t i = rowStart + (col - 1);
    if (!changed(i)) continue;
    const Cell& cell = back_.cells[i];
    const Pen pen = penFor(cell);
    // Unchanged cells up to this one are written over where that is shorter than a move.
    if (sent_.row == row && sent_.col < col && sent_.penKnown) {
      std::string over;
      for (int c = sent_.col; c < col && over.size() < 8; ++c) {
        const Cell& between = back_.cells[rowStart + (c - 1)];
        if (!(penFor(between) == sent_.pen)) {
          over = std::string(9, ' ');
          break;
        }
        over += glyphs_[between.glyph];
      }
      if (over.size() < shortestMove(row, col).size()) {
        out += over;
        sent_.col = col;
      }
    }
    // Or the cursor goes to a few cells before this one and the cells between, drawn with its
    // pen, are written over: a line feed with a CR reaches the row's first column, say.
    if (sent_.row != row || sent_.col != col) {
      std::size_t best = shortestMove(row, col).size();
      int start = col;
      std::string between;
      std::string chosen;
      for (int k = col - 1; k >= std::max(1, col - 4); --k) {
        const Cell& before = back_.cells[rowStart + (k - 1)];
        if (!(penFor(before) == pen)) break;
        between.insert(0, glyphs_[before.glyph]);
        const std::size_t cost =
            (sent_.row == row && sent_.col == k ? 0 : shortestMove(row, k).size()) + between.size();
        if (cost < best) {
          best = cost;
          start = k;
          chosen = between;
        }
      }
      if (start < col) {
        moveTo(row, start, out);
        usePen(pen, out);
        out += chosen;
        sent_.col = col;
      }
    }
    moveTo(row, col, out);
    usePen(pen, out);
    // The run of this very cell that follows, changed or not, up to the last changed one.
    int run = 1;
    int last = col;
    while (col + run <= to && back_.cells[i + run] == cell) {
      if (changed(i + run)) last = col + run;
      ++run;
    }
    run = last - col + 1;
    const std::string& glyph = glyphs_[cell.glyph];
    std::string repeated = times(glyph, run);
    // A repeat ends two columns before the edge at the latest: libvterm takes one that ends
    // in the column before the last as having reached it, and wraps the next glyph.
    // Only an ASCII glyph is repeated: terminals that repeat anything at all repeat those.
    const int repeatable = std::min(run, Console::cols - 2 - col + 1);
    const bool ascii = glyph.size() == 1 && static_cast<unsigned char>(glyph[0]) < 0x80;
    if (repeatable > 1 && ascii && codes_.repeatLast)
      keepShorter(repeated,
                  glyph + codes_.repeatLast(repeatable - 1) + times(glyph, run - repeatable));
    for (int k = 0; k < run; ++k)
      front_.cells[i + k] = cell;
    // A run of blanks erased where that is shorter, counting the move past it that the
    // cursor, left at its start, then needs if a changed cell follows.
    if (run > 1 && codes_.eraseChars && isBlank(cell) && !cell.blink && erasesAs(pen)) {
      const std::string erase = codes_.eraseChars(run);
      std::size_t cost = erase.size();
      if (col + run <= to && changed(i + run)) {
        const std::optional<std::string> past = shortestAcross(col + run, run);
        cost += past ? past->size() : repeated.size();
      }
      if (cost < repeated.size()) {
        out += erase;
        col += run - 1;
        continue;
      }
    }
    out += repeated;
    col += run - 1;
    sent_.col = col + 1;
    if (col == Console::cols) sent_.row = 0;
  }
}

void TerminalOutput::renderRow(int row, std::string& out) {
  const std::size_t rowStart = static_cast<std::size_t>(row - 1) * Console::cols;
  // Most rows are as shown: they cost one comparison.
  const auto backRow = back_.cells.begin() + static_cast<std::ptrdiff_t>(rowStart);
  const auto frontRow = front_.cells.begin() + static_cast<std::ptrdiff_t>(rowStart);
  if (frontValid_ && std::equal(backRow, backRow + Console::cols, frontRow)) return;
  const Cell& lastCell = back_.cells[rowStart + Console::cols - 1];
  int tail = Console::cols + 1;  // where the blank end of the row starts, all one cell
  // The erase to the end of the line where the line ends with the table; past it, the erase
  // of so many cells, which leaves the rest of a wider line as it is.
  const bool toLineEnd = screenCols_ == Console::cols && !codes_.eraseToLineEnd.empty();
  if ((toLineEnd || codes_.eraseChars) && isBlank(lastCell) && !lastCell.blink &&
      erasesAs(penFor(lastCell))) {
    tail = Console::cols;
    while (tail > 1 && back_.cells[rowStart + tail - 2] == lastCell)
      --tail;
  }
  int firstChanged = tail;
  while (firstChanged <= Console::cols && !changed(rowStart + firstChanged - 1))
    ++firstChanged;
  if (firstChanged > Console::cols) {
    sendCells(row, 1, Console::cols, out);
    return;
  }
  sendCells(row, 1, firstChanged - 1, out);
  // The blank end two ways: its changed cells written, or erased at once; the shorter goes.
  // Either way the blank end ends as the model has it, so only the terminal's state differs.
  const Sent before = sent_;
  std::string written;
  sendCells(row, firstChanged, Console::cols, written);
  const Sent afterWriting = sent_;
  sent_ = before;
  std::string erased;
  moveTo(row, firstChanged, erased);
  usePen(penFor(lastCell), erased);
  erased += toLineEnd ? codes_.eraseToLineEnd : codes_.eraseChars(Console::cols + 1 - firstChanged);
  if (erased.size() < written.size()) {
    for (int col = firstChanged; col <= Console::cols; ++col)
      front_.cells[rowStart + col - 1] = lastCell;
    out += erased;
  } else {
    sent_ = afterWriting;
    out += written;
  }
}

std::string TerminalOutput::render() {
  std::string out = takeBell();
  const bool cleared = !frontValid_;
  if (!frontValid_) {
    forgetTerminalState();
    out += codes_.resetAttributes;
    sent_.pen = Pen{};
    sent_.penKnown = true;
    frontValid_ = clearUnderBlank(out);
    if (!frontValid_) out += codes_.clearAll;
    sent_.row = 1;  // clear homes the cursor
    sent_.col = 1;
  }
  for (int row = 1; row <= Console::rows; ++row)
    renderRow(row, out);
  renderAside(cleared, out);
  if (back_.cursorVisible) {
    moveTo(back_.row, back_.col, out);
    if (cursorShown_ != CursorShown::yes) out += cursorUnhidden_;
    cursorShown_ = CursorShown::yes;
  } else {
    if (cursorShown_ != CursorShown::no) out += codes_.cursorHidden;
    cursorShown_ = CursorShown::no;
  }
  frontValid_ = true;
  return out;
}

void TerminalOutput::renderAside(bool cleared, std::string& out) {
  if (!back_.asideUsed || !asideAt_) return;
  // A cleared terminal shows nothing there, as an empty cell does: the clear of a terminal
  // larger than the table is always in its own colours.
  if (cleared) front_.aside.fill(Aside::empty);
  const auto [top, left] = *asideAt_;
  for (int row = 1; row <= Aside::rows; ++row) {
    for (int col = 1; col <= Aside::cols; ++col) {
      const std::size_t i = (row - 1) * Aside::cols + (col - 1);
      const Cell& cell = back_.aside[i];
      if (front_.aside[i] == cell) continue;
      moveTo(top + row - 1, left + col - 1, out);
      if (cell == Aside::empty) {
        // The terminal's own background: attributes off, a blank.
        if (!sent_.penKnown || !(sent_.pen == Pen{})) out += codes_.resetAttributes;
        sent_.pen = Pen{};
        sent_.penKnown = true;
        out += ' ';
      } else {
        usePen(penFor(cell), out);
        out += glyphs_[cell.glyph];
      }
      sent_.col = left + col;
      front_.aside[i] = cell;
    }
  }
}

std::string TerminalOutput::notice(std::string_view text) {
  invalidate();
  forgetTerminalState();
  std::string out = takeBell();
  out += codes_.resetAttributes;
  out += codes_.clearAll;
  out += codes_.cursorHidden;
  out += text;
  return out;
}

std::string TerminalOutput::leaveBytes(bool tableShown) const {
  std::string out = codes_.resetAttributes + codes_.cursorShown;
  // Below the cells outside the table when they stand below it.
  int lastRow = Console::rows;
  if (back_.asideUsed && asideAt_ && asideAt_->first > Console::rows)
    lastRow = asideAt_->first + Aside::rows - 1;
  if (tableShown) out += codes_.moveTo(lastRow, 1);
  out += "\r\n";
  return out;
}

}  // namespace blackjack::platform
