#include "simulation/Pack.h"

#include "rules/Hand.h"
#include "rules/Reshuffle.h"

namespace blackjack::simulation {

void Pack::newRound(bool fresh) {
  ++round_;
  if (fresh) marks_.fill(0);
  random_.nextRandom();
}

int Pack::draw() {
  const int slot = drawSlot(
      misses_, [this] { return random_.nextRandom(); },
      [this](int s) { return marks_[static_cast<std::size_t>(s - 1)] == 0; },
      [this] {
        ++reshuffles_;
        for (int& mark : marks_)
          mark = markAfterReshuffle(mark, round_);
      });
  marks_[static_cast<std::size_t>(slot - 1)] = round_;
  return slot;
}

odds::RankCounts Pack::gone() const {
  odds::RankCounts g{};
  for (int s = 1; s <= deckSize; ++s) {
    const int mark = marks_[static_cast<std::size_t>(s - 1)];
    if (mark != 0 && mark != round_) ++g[static_cast<std::size_t>(rankOfSlot(s))];
  }
  return g;
}

}  // namespace blackjack::simulation
