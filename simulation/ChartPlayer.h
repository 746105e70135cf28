#pragma once

#include <algorithm>

#include "odds/Study.h"
#include "simulation/Round.h"

namespace blackjack::simulation {

// The chart's move, read from the hand's total and pair; insurance never taken.
class ChartPlayer final : public Chooser {
 public:
  explicit ChartPlayer(const odds::Chart* chart) : chart_(chart) {}

  odds::Choice choose(const Question& q) override {
    if (q.at == odds::Moment::insurance) return odds::Choice::sansAssurance;
    const int upKind = std::min(q.dealerUp, 10);
    return chart_->choose(upKind, q.hand.total(), q.hand.soft(), q.hand.size == 2,
                          q.canSplit ? std::min(q.hand.ranks[0], 10) : 0);
  }

 private:
  const odds::Chart* chart_;
};

}  // namespace blackjack::simulation
