#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace blackjack::platform {

// What terminfo's interpreter gives for a capability of one or two decimal parameters worked
// on by its arithmetic and its conditions, as a colour's code takes them on xterm
// ("\E[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m"): the game works these
// out itself, since the interpreter took a twentieth of the start for the 24 colours.
// Nothing where the capability uses more than that (characters, strings, variables, division,
// formatted numbers, a third parameter), or would take from an empty stack: those go through
// the interpreter.
std::optional<std::string> withParameterArithmetic(std::string_view cap, int first, int second);

}  // namespace blackjack::platform
