#pragma once

// The cards the player has not seen, counted by what they score: kind 1 the ace, 2..9, and
// 10 for the ten and the three faces. Only a split looks at ranks, and it looks once, at the
// opening pair; every later card counts by its kind alone.

#include <array>
#include <cstdint>

namespace blackjack::odds::detail {

constexpr int aceKind = 1;
constexpr int tenKind = 10;

inline int kindOf(int rank) {
  return rank >= 10 ? tenKind : rank;
}

// Counts by kind with a key that names the composition: 3 bits for each kind 1..9 (at most 4
// of each) and 5 bits for the 16 ten-valued cards, 32 bits in all.
struct Pack {
  std::array<int, 11> n{};  // entries 1..10
  int size = 0;
  std::uint32_t key = 0;

  static constexpr int shift(int kind) { return kind == tenKind ? 27 : 3 * (kind - 1); }
  void take(int kind) {
    --n[kind];
    --size;
    key -= 1u << shift(kind);
  }
  void put(int kind, int count = 1) {
    n[kind] += count;
    size += count;
    key += static_cast<std::uint32_t>(count) << shift(kind);
  }
  Pack without(int kind) const {
    Pack p = *this;
    p.take(kind);
    return p;
  }
};

// A hand as the rules see it: its points with every ace at 1, whether it holds an ace, and
// how many cards it has. One ace counts 11 while that keeps the hand at 21 or less, which is
// what the game's soft-ace count comes to after its conversions.
struct Hand {
  int hard = 0;
  bool ace = false;
  int cards = 0;

  int total() const { return ace && hard + 10 <= 21 ? hard + 10 : hard; }
  bool soft() const { return ace && hard + 10 <= 21; }
  bool bust() const { return hard > 21; }
  Hand plus(int kind) const { return Hand{hard + kind, ace || kind == aceKind, cards + 1}; }
};

}  // namespace blackjack::odds::detail
