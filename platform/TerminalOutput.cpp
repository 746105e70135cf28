#include "platform/TerminalOutput.h"

#include <utility>

namespace blackjack::platform {

TerminalOutput::TerminalOutput(TerminalCodes codes, GlyphTable glyphs)
    : codes_(std::move(codes)), glyphs_(std::move(glyphs)) {}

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
  penKnown_ = false;
  termRow_ = 0;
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

void TerminalOutput::usePen(const Pen& pen, std::string& out) {
  if (penKnown_ && pen == pen_) return;
  // Attributes only go off all together, and the colours with them.
  const bool dropsAttribute =
      (pen_.bold && !pen.bold) || (pen_.blink && !pen.blink) || (pen_.reverse && !pen.reverse);
  if (!penKnown_ || dropsAttribute) {
    out += codes_.resetAttributes;
    pen_ = Pen{};
    penKnown_ = true;
  }
  if (pen.bold && !pen_.bold) out += codes_.boldOn;
  if (pen.blink && !pen_.blink) out += codes_.blinkOn;
  if (pen.reverse && !pen_.reverse) out += codes_.reverseOn;
  if (pen.fg >= 0 && pen.fg != pen_.fg) out += codes_.foreground[pen.fg];
  if (pen.bg >= 0 && pen.bg != pen_.bg) out += codes_.background[pen.bg];
  pen_ = pen;
}

void TerminalOutput::moveTo(int row, int col, std::string& out) {
  if (termRow_ == row && termCol_ == col) return;
  if (row < 1 || row > Console::rows || col < 1 || col > Console::cols) {
    out += codes_.moveTo(row, col);
  } else {
    if (moves_.empty()) moves_.resize(Console::rows * Console::cols);
    std::string& move = moves_[(row - 1) * Console::cols + (col - 1)];
    if (move.empty()) move = codes_.moveTo(row, col);
    out += move;
  }
  termRow_ = row;
  termCol_ = col;
}

std::string TerminalOutput::render() {
  std::string out = takeBell();
  if (!frontValid_) {
    forgetTerminalState();
    out += codes_.resetAttributes;
    out += codes_.clearAll;
    pen_ = Pen{};
    penKnown_ = true;
    termRow_ = 1;  // clear homes the cursor
    termCol_ = 1;
  }
  for (int row = 1; row <= Console::rows; ++row) {
    for (int col = 1; col <= Console::cols; ++col) {
      const std::size_t i = (row - 1) * Console::cols + (col - 1);
      const Cell& cell = back_.cells[i];
      if (frontValid_ && front_.cells[i] == cell) continue;
      sendCell(row, col, cell, out);
      front_.cells[i] = cell;
      if (col == Console::cols) termRow_ = 0;
    }
  }
  renderAside(out);
  if (back_.cursorVisible) {
    moveTo(back_.row, back_.col, out);
    if (cursorShown_ != CursorShown::yes) out += codes_.cursorShown;
    cursorShown_ = CursorShown::yes;
  } else {
    if (cursorShown_ != CursorShown::no) out += codes_.cursorHidden;
    cursorShown_ = CursorShown::no;
  }
  frontValid_ = true;
  return out;
}

void TerminalOutput::sendCell(int row, int col, const Cell& cell, std::string& out) {
  moveTo(row, col, out);
  usePen(penFor(cell), out);
  out += glyphs_[cell.glyph];
  termCol_ = col + 1;
}

void TerminalOutput::renderAside(std::string& out) {
  if (!back_.asideUsed || !asideAt_) return;
  // A cleared terminal shows nothing there, as an empty cell does.
  if (!frontValid_) front_.aside.fill(Aside::empty);
  const auto [top, left] = *asideAt_;
  for (int row = 1; row <= Aside::rows; ++row) {
    for (int col = 1; col <= Aside::cols; ++col) {
      const std::size_t i = (row - 1) * Aside::cols + (col - 1);
      const Cell& cell = back_.aside[i];
      if (front_.aside[i] == cell) continue;
      if (cell == Aside::empty) {
        // The terminal's own background: attributes off, a blank.
        moveTo(top + row - 1, left + col - 1, out);
        if (!penKnown_ || !(pen_ == Pen{})) out += codes_.resetAttributes;
        pen_ = Pen{};
        penKnown_ = true;
        out += ' ';
        termCol_ = left + col;
      } else {
        sendCell(top + row - 1, left + col - 1, cell, out);
      }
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
