#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace blackjack::platform {

// The character a code page 437 byte shows on the PC's screen. Bytes 1..31 and 127 are glyphs
// (suits, arrows, the sun of the card back), not control characters; byte 0 shows a blank.
char32_t unicodeOf(std::uint8_t byte);

// The byte whose glyph is this character, where code page 437 has one. Never 0: that byte is
// the mark of a key without a character.
std::optional<std::uint8_t> cp437Of(char32_t character);

// A printable ASCII character that stands for the glyph where the terminal cannot show it,
// chosen so the table stays readable: frame pieces '-' '=' '|' '+', suits 'h' 'd' 'c' 's'.
char asciiStandIn(std::uint8_t byte);

// The UTF-8 bytes of a character.
std::string utf8Of(char32_t character);

// What is sent to the terminal for each of the 256 glyphs.
using GlyphTable = std::array<std::string, 256>;
// The cells a character takes on the terminal (wcwidth's answer: -1 for unprintable).
using WidthFunction = std::function<int(char32_t)>;

// The glyphs as UTF-8 where the terminal shows them in exactly one cell, the ASCII stand-in
// otherwise; all stand-ins where the terminal's character set is not UTF-8.
GlyphTable makeGlyphTable(bool utf8, const WidthFunction& width);

}  // namespace blackjack::platform
