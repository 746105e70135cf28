#pragma once

#include <functional>

namespace blackjack {
class Console;
}  // namespace blackjack

namespace blackjack::testing {

// Start-up's drawing: a cleared screen, then the frame, then the help panel over it.
void drawFixedTable(Console& console);

// Checks every cell of the console, glyph and colours, against the table as start-up leaves
// it, apart from the cells `skip` names.
void expectFixedTable(const Console& console,
                      const std::function<bool(int row, int col)>& skip = {});

}  // namespace blackjack::testing
