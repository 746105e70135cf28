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
class GameRandom final : public RandomSource {
 public:
  void seedRandom(std::int64_t n) override;
  double nextRandom() override;

 private:
  std::uint64_t state_ = 0;
};

}  // namespace blackjack
