#include "display/LineEntry.h"

#include "display/Console.h"

namespace blackjack {

namespace {

// Code page 437 glyphs: ASCII 32..126 and the upper half. Bytes below 32 and 127 would be
// taken for control characters by a terminal, so they never enter the line.
bool printable(Key key) {
  return key.code >= 32 && key.code != 127;
}

}  // namespace

LineEntry::LineEntry(Console& console) : console_(console), start_{console.row(), console.col()} {}

bool LineEntry::feed(Key key) {
  if (ended_) return true;
  // A key with a character is known by its byte alone, whatever scan code came with it.
  if (key.code == keys::returnKey.code) {
    console_.lineEnd();
    ended_ = true;
  } else if (key.code == keys::backspace.code) {
    if (!text_.empty()) removeLast();
  } else if (key.code == keys::escape.code) {
    while (!text_.empty())
      removeLast();
    console_.placeCursor(start_.row, start_.col);
  } else if (printable(key) && text_.size() < maxLength) {
    add(key.code);
  }
  return ended_;
}

void LineEntry::add(std::uint8_t glyph) {
  const Place at{console_.row(), console_.col()};
  text_ += static_cast<char>(glyph);
  places_.push_back(at);
  console_.writeGlyph(glyph);
  // A glyph in column 80 of row 24 or 25 ends the row there, and that line end scrolls.
  if (at.col == Console::cols && at.row >= Console::scrollRows) followScroll();
}

void LineEntry::followScroll() {
  auto up = [](Place& p) {
    if (p.row <= Console::scrollRows) --p.row;
  };
  up(start_);
  for (Place& p : places_)
    up(p);
}

void LineEntry::removeLast() {
  const Place at = places_.back();
  places_.pop_back();
  text_.pop_back();
  // 255 characters span at most five rows, so a scroll never takes one off the top; the
  // check only keeps a cell that is gone from being mistaken for row 1.
  if (at.row < 1) return;
  console_.putGlyph(at.row, at.col, ' ');
  console_.placeCursor(at.row, at.col);
}

}  // namespace blackjack
