#pragma once

#include <cstdint>

namespace blackjack {

// The game's one random source: card picks and the values a bet discards come from here only.
class RandomSource {
 public:
  virtual ~RandomSource() = default;
  virtual void seedRandom(std::int64_t n) = 0;
  virtual double nextRandom() = 0;  // uniform in [0, 1)
};

// SplitMix64, written out so that a seed deals the same cards with every compiler and library.
// In the header, so that the simulator's rounds, which know their source, have it inlined.
class GameRandom final : public RandomSource {
 public:
  void seedRandom(std::int64_t n) override { state_ = static_cast<std::uint64_t>(n); }
  double nextRandom() override {
    state_ += 0x9E3779B97F4A7C15ULL;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    // The top 53 bits make a double in [0, 1) exactly.
    return static_cast<double>(z >> 11) * 0x1.0p-53;
  }

 private:
  std::uint64_t state_ = 0;
};

}  // namespace blackjack
