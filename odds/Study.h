#pragma once

// A whole pack studied at once: the best choice of every opening hand against every up card,
// gathered into a chart by total, and the expected result of a round before its deal, with
// the best play and with the chart's play. Pure: no I/O.

#include <array>

#include "odds/Odds.h"

namespace blackjack::odds {

// The best choice of a two-card hand by what a chart shows: its hard or soft total, or its
// pair, against the up card. Entries are indexed by total (hard 4..21, soft 12..21) or by the
// pair's kind (1 aces .. 10 ten-valued), then by the up card's kind (1 ace .. 10).
struct Chart {
  std::array<std::array<Choice, 11>, 22> hard{};
  std::array<std::array<Choice, 11>, 22> soft{};
  std::array<std::array<Choice, 11>, 11> pair{};

  // The chart's move at a prompt. A "Doubler" that the game would refuse (three cards or
  // more) is played as "Carte"; a pair's row is read only while the game accepts a split.
  Choice choose(int upKind, int total, bool soft, bool canDouble, int pairKind) const;
};

struct Study {
  Chart chart;
  double bestReturn = 0;   // per round, the best choice at every prompt and at insurance
  double chartReturn = 0;  // per round, the chart at every prompt, insurance never taken
};

// Studies the pack that `gone` leaves (nothing gone: a full pack). The opening deal is taken
// to reshuffle nothing, which is exact while 49 cards or more are left. `threads` engines
// work at once, one up card each.
Study studyPack(const RankCounts& gone, int threads);

}  // namespace blackjack::odds
