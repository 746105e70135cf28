#pragma once

#include <cstdint>
#include <optional>

namespace blackjack {

// One key as the game sees it, decoded once at the edge of the program. A key that types a
// character has that byte (code page 437) as its code, with Return 13, Backspace 8 and Escape 27;
// a key without a character (arrows, F1..F10, Insert, ...) has code 0 and its PC scan code.
struct Key {
  std::uint8_t code = 0;
  std::uint8_t scan = 0;

  friend bool operator==(const Key&, const Key&) = default;
};

namespace keys {
inline constexpr Key returnKey{13, 0};
inline constexpr Key backspace{8, 0};
inline constexpr Key escape{27, 0};
inline constexpr Key f10{0, 68};
inline constexpr Key up{0, 72};
inline constexpr Key down{0, 80};
inline constexpr Key left{0, 75};
inline constexpr Key right{0, 77};
constexpr Key character(char c) {
  return Key{static_cast<std::uint8_t>(c), 0};
}
}  // namespace keys

}  // namespace blackjack
