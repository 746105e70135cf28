/*
 * Refills the block of random values, rebuilds the in-pack bits from the marks after a reshuffle,
 * and counts by rank the cards out since earlier rounds.
 */
#include "simulation/Pack.h"

#include "rules/Hand.h"

namespace blackjack::simulation {

void Pack::readAhead() {
  for (double& value : ahead_)
    value = ownSource_->nextRandom();
  next_ = 0;
}

void Pack::reshuffle() {
  ++reshuffles_;
  inPack_ = 0;
  for (int s = 1; s <= deckSize; ++s) {
    int& mark = marks_[static_cast<std::size_t>(s - 1)];
    mark = markAfterReshuffle(mark, round_);
    if (mark == 0) inPack_ |= std::uint64_t{1} << s;
  }
}

odds::RankCounts Pack::gone() const {
  odds::RankCounts g{};
  for (int s = 1; s <= deckSize; ++s) {
    const int mark = marks_[static_cast<std::size_t>(s - 1)];
    // Cards of the current round carry its number and are not counted.
    if (mark != 0 && mark != round_) ++g[static_cast<std::size_t>(rankOfSlot(s))];
  }
  return g;
}

}  // namespace blackjack::simulation
