#pragma once

#include <string>
#include <string_view>

namespace blackjack {

// Text from outside the game (an argument, a variable of the environment, a file name) made safe
// to repeat in a message on the terminal: a control character would otherwise act on the
// terminal (set the window's title, clear the screen). Each one is shown escaped instead, as
// "\e", "\n", "\x01" and so on, and a backslash as "\\", so that the text stays readable and
// unambiguous. Letters of any script pass as they are; the two-byte UTF-8 forms of the C1
// controls (U+0080 to U+009F) are escaped too, as "\u0085", and so are lone bytes 0x80 to 0x9F
// that begin no UTF-8 character, since an 8-bit terminal takes them as controls.
std::string visibleText(std::string_view text);

}  // namespace blackjack
