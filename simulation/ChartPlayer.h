#pragma once

#include <algorithm>
#include <array>

#include "odds/Study.h"
#include "simulation/Round.h"

namespace blackjack::simulation {

// The chart's move, read from the hand's total and pair; insurance never taken. The chart's
// answer to every question a round can ask is read once into tables, by the index the round
// has at hand, so that a prompt costs one look-up.
class ChartPlayer final : public Chooser {
 public:
  explicit ChartPlayer(const odds::Chart* chart) {
    for (int up = 1; up <= 10; ++up) {
      for (int two = 0; two <= 1; ++two)
        for (int soft = 0; soft <= 1; ++soft)
          for (int total = 0; total <= handLimit; ++total)
            byTotal_[two][soft][total][up] = chart->choose(up, total, soft != 0, two != 0, 0);
      for (int kind = 1; kind <= 10; ++kind)
        byPair_[kind][up] = chart->choose(up, 0, false, true, kind);
    }
  }

  odds::Choice choose(const Question& q) override {
    if (q.at == odds::Moment::insurance) return odds::Choice::sansAssurance;
    const int upKind = std::min(q.dealerUp, 10);
    if (q.canSplit) return byPair_[std::min(q.hand.ranks[0], 10)][upKind];
    return byTotal_[q.hand.size == 2][q.hand.soft()][q.hand.total()][upKind];
  }

 private:
  // By two cards or more, soft or hard, the total and the up card's kind (1 the ace).
  std::array<std::array<std::array<std::array<odds::Choice, 11>, handLimit + 1>, 2>, 2> byTotal_{};
  // By the pair's kind and the up card's kind.
  std::array<std::array<odds::Choice, 11>, 11> byPair_{};
};

}  // namespace blackjack::simulation
