/*
 * Rewrites a text in one pass over its bytes, escaping backslashes and control characters. The
 * order of the tests matters: whole UTF-8 characters are copied before lone high bytes are judged,
 * so a byte inside a character is not mistaken for a control.
 */
#include "base/VisibleText.h"

namespace blackjack {
namespace {

const char* const hexDigits = "0123456789abcdef";

// Writes the highest digit first: 0x85 with 2 digits gives 8 at shift 4, then 5 at shift 0.
void appendHex(std::string& out, const char* prefix, unsigned value, int digits) {
  out += prefix;
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
    out += hexDigits[(value >> shift) & 15];
}

// The short escape of a C0 control where C has one; nothing otherwise.
char shortEscape(unsigned char c) {
  switch (c) {
    case '\a':
      return 'a';
    case '\b':
      return 'b';
    case '\t':
      return 't';
    case '\n':
      return 'n';
    case '\v':
      return 'v';
    case '\f':
      return 'f';
    case '\r':
      return 'r';
    case 0x1b:
      return 'e';
    default:
      return 0;
  }
}

// The length of the UTF-8 character that starts at `i`, or 0 where none does.
std::size_t utf8Length(std::string_view text, std::size_t i) {
  auto c = static_cast<unsigned char>(text[i]);
  std::size_t n = c >= 0xf0 && c <= 0xf4 ? 4 : c >= 0xe0 ? 3 : c >= 0xc2 ? 2 : 0;
  // A character cut off by the end of the text counts as none, which also keeps the loop below
  // within bounds.
  if (n == 0 || i + n > text.size()) return 0;
  for (std::size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(text[i + k]) & 0xc0) != 0x80) return 0;
  return n;
}

}  // namespace

std::string visibleText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c == '\\') {
      out += "\\\\";
    } else if (c < 0x20 || c == 0x7f) {
      if (char e = shortEscape(c)) {
        out += '\\';
        out += e;
      } else {
        appendHex(out, "\\x", c, 2);
      }
    } else if (c == 0xc2 && i + 1 < text.size() &&
               (static_cast<unsigned char>(text[i + 1]) & 0xe0) == 0x80) {
      appendHex(out, "\\u00", static_cast<unsigned char>(text[i + 1]), 2);
      ++i;
    } else if (std::size_t n = c >= 0x80 ? utf8Length(text, i) : 0) {
      out.append(text.substr(i, n));
      // The loop's own step takes the character's last byte.
      i += n - 1;
    } else if (c >= 0x80 && c <= 0x9f) {
      appendHex(out, "\\x", c, 2);
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace blackjack
