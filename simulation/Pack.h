#pragma once

// simulation/, on odds/, rules/ and base/: rounds of this game played fast, without a table,
// by the rules' own functions, dealt as the game deals them.

#include <array>
#include <cstdint>

#include "base/DeckSize.h"
#include "base/Random.h"
#include "odds/Odds.h"
#include "rules/Reshuffle.h"

namespace blackjack::simulation {

// The pack as the game keeps it: each slot marked with the round it was dealt in, drawn by the
// rules' draw from the game's random source, so that a seed deals the cards the table deals.
class Pack {
 public:
  // Takes each value from `random` as the draw asks for it.
  explicit Pack(RandomSource& random) : random_(random) {}
  // Takes the values of the game's own source a block at a time, which saves a call through
  // the source's interface per value: for a source that only this pack draws from, which then
  // gives the very values it would give one at a time.
  explicit Pack(GameRandom& random) : random_(random), ownSource_(&random) {}
  Pack(const Pack&) = delete;
  Pack& operator=(const Pack&) = delete;

  // The next round: its number, every card back when `fresh` (as a bet of 0 at the table
  // releases them), and the one value the bet of 1 discards.
  void newRound(bool fresh) {
    ++round_;
    if (fresh) {
      marks_.fill(0);
      inPack_ = fullPack;
    }
    nextValue();
  }

  // A card from the pack, its slot; the 50th miss of a draw reshuffles first.
  int draw() {
    const int slot = drawSlot(
        misses_, [this] { return nextValue(); },
        [this](int s) { return ((inPack_ >> s) & 1) != 0; }, [this] { reshuffle(); });
    marks_[static_cast<std::size_t>(slot - 1)] = round_;
    inPack_ &= ~(std::uint64_t{1} << slot);
    return slot;
  }

  // Cards out of the pack from earlier rounds, by rank.
  odds::RankCounts gone() const;
  // Each slot's mark: 0 in the pack, otherwise the round it was dealt in.
  const std::array<int, deckSize>& marks() const { return marks_; }
  int round() const { return round_; }
  long reshuffles() const { return reshuffles_; }

 private:
  // Bit s for each slot s from 1 to 52.
  static constexpr std::uint64_t fullPack = ((std::uint64_t{1} << deckSize) - 1) << 1;
  static constexpr int block = 64;

  double nextValue() {
    if (ownSource_ == nullptr) return random_.nextRandom();
    if (next_ == block) readAhead();
    return ahead_[static_cast<std::size_t>(next_++)];
  }
  void readAhead();
  void reshuffle();

  RandomSource& random_;
  GameRandom* ownSource_ = nullptr;
  std::array<double, block> ahead_{};
  int next_ = block;
  std::array<int, deckSize> marks_{};
  std::uint64_t inPack_ = fullPack;  // bit s: slot s is in the pack (its mark is 0)
  int round_ = 0;
  int misses_ = 0;
  long reshuffles_ = 0;
};

}  // namespace blackjack::simulation
