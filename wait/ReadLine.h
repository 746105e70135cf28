#pragma once

#include <string>

namespace blackjack {

class Console;
class Wait;

// Reads one typed line with echo at the print position, the cursor shown while it is typed.
// Printable characters only, at most 255; Backspace, Escape and Return edit and end it. The
// line end is written after Return; the text comes back exactly as typed.
std::string readLine(Console& console, Wait& wait);

}  // namespace blackjack
