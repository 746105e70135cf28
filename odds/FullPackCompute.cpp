/*
 * Works out the full-pack answers from scratch: the study first, then the values of each opening
 * hand. The openings are listed in table order, worker threads fill them in through a shared
 * counter, and their values are copied out in the listed order once onThreads returns.
 */
#include <algorithm>
#include <atomic>

#include "odds/FullPack.h"
#include "odds/Workers.h"

namespace blackjack::odds::detail {

namespace {

struct Opening {
  Situation situation;
  OpeningValues values;
};

// With low never above high there are 55 hands against each of 10 up cards, 550 in all; less the
// 10 naturals, 540 remain.
std::vector<Opening> everyOpening() {
  std::vector<Opening> openings;
  for (int up = 1; up <= 10; ++up) {
    for (int low = 1; low <= 10; ++low) {
      for (int high = low; high <= 10; ++high) {
        Situation s;
        s.dealerUp = up;
        s.hand = {low, high};
        if (problem(s)) continue;  // the natural
        openings.push_back({s, OpeningValues{up, low, high}});
      }
    }
  }
  return openings;
}

void fill(Opening& o) {
  // One thread here, since the openings themselves are already spread over threads.
  for (const ChoiceValue& c : valuesByEngine(o.situation, Method{true, 1})) {
    switch (c.choice) {
      case Choice::carte:
        o.values.carte = c.value;
        break;
      case Choice::doubler:
        o.values.doubler = c.value;
        break;
      case Choice::paires:
        o.values.paires = c.value;
        break;
      default:
        o.values.rester = c.value;
        break;
    }
  }
}

}  // namespace

FullPackAnswers computeFullPack(int threads) {
  FullPackAnswers answers;
  answers.study = studyByEngine(RankCounts{}, threads);

  // One opening per thread at a time, each with an engine of its own; the pairs, which take
  // most of the time, first.
  std::vector<Opening> openings = everyOpening();
  // Pointers reorder the work without moving the openings, which must not grow from here on.
  std::vector<Opening*> order;
  for (Opening& o : openings)
    order.push_back(&o);
  std::stable_partition(order.begin(), order.end(),
                        [](const Opening* o) { return o->values.low == o->values.high; });
  std::atomic<std::size_t> next{0};
  std::atomic<bool> failed{false};
  const auto work = [&] {
    // Each index is claimed once, so no two threads write to the same opening.
    for (std::size_t i = next++; i < order.size() && !failed; i = next++)
      fill(*order[i]);
  };
  onThreads(std::max(threads, 1), failed, work);
  for (const Opening& o : openings)
    answers.openings.push_back(o.values);
  return answers;
}

}  // namespace blackjack::odds::detail
