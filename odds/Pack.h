#pragma once

// The cards the player has not seen, counted by what they score: kind 1 the ace, 2..9, and
// 10 for the ten and the three faces. Only a split looks at ranks, and it looks once, at the
// opening pair; every later card counts by its kind alone.

#include <array>
#include <cstdint>

#include "rules/Hand.h"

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

// A hand as the rules count it (a kind is the rank of its lowest card: 1 the ace, 10 the ten),
// its soft aces counted down whenever it passes 21, and how many cards it has. Two hands of
// one total, both soft or both hard, have the same future.
struct Hand {
  HandValue value;
  int cards = 0;

  int total() const { return value.total; }
  bool soft() const { return value.softAces > 0; }
  bool bust() const { return isBust(value.total); }
  Hand plus(int kind) const { return Hand{softAcesCountedDown(withCard(value, kind)), cards + 1}; }
};

}  // namespace blackjack::odds::detail
