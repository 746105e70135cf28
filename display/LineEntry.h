#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "base/Key.h"

namespace blackjack {

class Console;

// The typed line as an editor fed one key at a time: it echoes into the console model and
// keeps the text, and knows nothing of where keys come from, so a script can drive it as
// well as the keyboard. It starts empty at the print position.
class LineEntry {
 public:
  static constexpr std::size_t maxLength = 255;

  explicit LineEntry(Console& console);

  // Takes one key: a printable character is added and echoed, Backspace removes the last one,
  // Escape the whole entry, Return ends it with a line end. Every other key (control bytes,
  // keys without a character) is ignored, so nothing but glyphs reaches the screen. Returns
  // true once the entry has ended.
  bool feed(Key key);
  const std::string& text() const { return text_; }

 private:
  struct Place {
    int row;
    int col;
  };
  void add(std::uint8_t glyph);
  void removeLast();
  void followScroll();

  Console& console_;
  std::string text_;
  std::vector<Place> places_;  // the cell of each character of text_
  Place start_;                // where the entry began (and begins again after Escape)
  bool ended_ = false;
};

}  // namespace blackjack
