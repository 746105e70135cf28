// Random operations on the console model: positions, texts with every byte, numbers, tabs,
// line ends, scrolling, and lines typed with every key. The print position and every cell's
// colours stay inside the screen's ranges, and a typed line holds printable glyphs only, never
// more than its limit.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "display/Console.h"
#include "display/LineEntry.h"

namespace {

struct Reader {
  const std::uint8_t* data;
  std::size_t size;
  std::uint8_t byte() {
    if (size == 0) return 0;
    --size;
    return *data++;
  }
  std::string_view bytes(std::size_t n) {
    n = n < size ? n : size;
    std::string_view s(reinterpret_cast<const char*>(data), n);
    data += n;
    size -= n;
    return s;
  }
};

void check(const blackjack::Console& console) {
  using blackjack::Console;
  if (console.row() < 1 || console.row() > Console::rows) std::abort();
  if (console.col() < 1 || console.col() > Console::cols) std::abort();
  for (int r = 1; r <= Console::rows; ++r) {
    for (int c = 1; c <= Console::cols; ++c) {
      const auto& cell = console.cell(r, c);
      if (cell.fg > 15 || cell.bg > 7) std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  blackjack::Console console;
  Reader in{data, size};
  while (in.size > 0) {
    switch (in.byte() % 11) {
      case 0: {
        int fg = in.byte();
        console.setColor(fg, in.byte());
        break;
      }
      case 1: {
        int row = in.byte() % 25 + 1;
        console.placeCursor(row, in.byte() % 80 + 1);
        break;
      }
      case 2:
        console.printText(in.bytes(in.byte()));
        break;
      case 3:
        console.printLine(in.bytes(in.byte() % 100));
        break;
      case 4: {
        std::uint32_t bits = 0;
        for (int i = 0; i < 4; ++i)
          bits = bits << 8 | in.byte();
        float value;
        std::memcpy(&value, &bits, sizeof value);
        console.printNumber(value);
        break;
      }
      case 5:
        console.printSpaces(in.byte() % 80);
        break;
      case 6:
        console.tabTo(in.byte() % 80 + 1);
        break;
      case 7: {
        int row = in.byte() % 25 + 1;
        int col = in.byte() % 80 + 1;
        console.putGlyph(row, col, in.byte());
        break;
      }
      case 8:
        console.clearScreen();
        break;
      case 9:
        console.lineEnd();
        break;
      default: {
        // A line typed with keys of every kind, until Return or the input runs out.
        blackjack::LineEntry entry(console);
        bool ended = false;
        while (!ended && in.size > 0) {
          const std::uint8_t code = in.byte();
          ended = entry.feed(blackjack::Key{code, code == 0 ? in.byte() : std::uint8_t{0}});
          check(console);
        }
        if (entry.text().size() > blackjack::LineEntry::maxLength) std::abort();
        for (unsigned char c : entry.text()) {
          if (c < 32 || c == 127) std::abort();
        }
        break;
      }
    }
    check(console);
  }
  return 0;
}
