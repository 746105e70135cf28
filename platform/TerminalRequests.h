#pragma once

// Bytes the terminal is sent around the table rather than for it.

#include <string>

namespace blackjack::platform {

// xterm's window operation 8: asks the terminal to make its text area `rows` x `cols`. Terminals
// that do not honour it (or have it turned off) ignore it; those that do answer with a resize.
inline std::string textAreaRequest(int rows, int cols) {
  return "\x1b[8;" + std::to_string(rows) + ";" + std::to_string(cols) + "t";
}

// Line feeds that scroll every row above the cursor into the terminal's scrollback, wherever
// the cursor stands on a screen of `rows` rows: from row r, the first rows - r feeds reach the
// bottom and the r - 1 after them scroll. The shell's screen is so kept where a user can scroll
// back to it, rather than erased; with the cursor on the top row nothing moves.
inline std::string intoScrollback(int rows) {
  return std::string(rows > 1 ? rows - 1 : 0, '\n');
}

}  // namespace blackjack::platform
