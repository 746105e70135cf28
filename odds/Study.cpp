#include "odds/Study.h"

#include <algorithm>
#include <atomic>
#include <memory>

#include "odds/Engine.h"
#include "odds/FullPack.h"
#include "odds/Workers.h"
#include "rules/Settlement.h"

namespace blackjack::odds {

namespace {

using detail::Engine;
using detail::Hand;
using detail::kindOf;
using detail::onThreads;
using detail::Pack;
using detail::Round;
using detail::tenKind;

// The values of one opening hand's choices at "JOUEZ" (the hole making no natural).
struct Opening {
  double chance = 0;  // of this up card and hand, in either order
  double carte = 0, doubler = 0, paires = 0, rester = 0;
  bool pair = false;
  double natural = 0;  // the chance that the hole makes a natural with the up card

  double best() const { return std::max({carte, doubler, rester, pair ? paires : -1e9}); }
  double value(Choice c) const {
    switch (c) {
      case Choice::carte:
        return carte;
      case Choice::doubler:
        return doubler;
      case Choice::paires:
        return paires;
      default:
        return rester;
    }
  }
};

// Hands by up card kind, lower kind, higher kind, and whether both cards share a rank.
using Openings = std::array<std::array<std::array<std::array<Opening, 2>, 11>, 11>, 11>;

// The chance of every up card and opening hand; the hole, dealt between them, is any card.
void dealChances(const RankCounts& gone, Openings& openings) {
  std::array<int, 14> n{};
  int all = 0;
  for (int r = 1; r <= 13; ++r)
    all += n[r] = 4 - gone[r];
  for (int u = 1; u <= 13; ++u) {
    if (n[u] == 0) continue;
    const double pu = double(n[u]) / all;
    --n[u];
    for (int a = 1; a <= 13; ++a) {
      if (n[a] == 0) continue;
      const double pa = pu * n[a] / (all - 1);
      --n[a];
      for (int b = 1; b <= 13; ++b) {
        if (n[b] == 0) continue;
        const int lo = std::min(kindOf(a), kindOf(b)), hi = std::max(kindOf(a), kindOf(b));
        openings[kindOf(u)][lo][hi][a == b].chance += pa * n[b] / (all - 2);
      }
      ++n[a];
    }
    ++n[u];
  }
}

Pack unseenAfter(const RankCounts& gone, int up, int a, int b) {
  Pack p;
  for (int r = 1; r <= 13; ++r)
    p.put(kindOf(r), 4 - gone[r]);
  p.take(up);
  p.take(a);
  p.take(b);
  return p;
}

bool isNaturalHand(int lo, int hi) {
  return isNatural(withCard(withCard({}, lo), hi));
}

// Every opening hand's values against one up card, from one engine so that they share what
// it has found. With a chart the engine plays the chart at every later prompt.
void valuesAgainst(int up, const RankCounts& gone, const detail::Strategy* strategy,
                   Openings& openings) {
  Pack goneCards;
  for (int r = 1; r <= 13; ++r)
    goneCards.put(kindOf(r), gone[r]);
  Engine engine(up, true, goneCards, true, strategy);
  for (int lo = 1; lo <= 10; ++lo) {
    for (int hi = lo; hi <= 10; ++hi) {
      for (int same = 0; same < 2; ++same) {
        Opening& o = openings[up][lo][hi][same];
        if (o.chance == 0 || isNaturalHand(lo, hi)) continue;
        const Pack unseen = unseenAfter(gone, up, lo, hi);
        const int excluded = up == 1 ? tenKind : up == tenKind ? 1 : 0;
        o.natural = excluded ? double(unseen.n[excluded]) / unseen.size : 0;
        if (o.natural >= 1) continue;
        const Hand hand = Hand{}.plus(lo).plus(hi);
        o.pair = same == 1;
        o.carte = engine.hit(unseen, hand, Round{});
        o.doubler = engine.doubleDown(unseen, hand, Round{});
        o.rester = engine.stand(unseen, hand, Round{});
        if (o.pair) o.paires = engine.split(unseen, lo, hi);
      }
    }
  }
}

void valuesOfAll(const RankCounts& gone, const detail::Strategy* strategy, int threads,
                 Openings& openings) {
  std::atomic<int> next{1};
  std::atomic<bool> failed{false};
  onThreads(std::clamp(threads, 1, 10), failed, [&] {
    for (int up = next++; up <= 10 && !failed; up = next++)
      valuesAgainst(up, gone, strategy, openings);
  });
}

// The best of a few choices, weighed over the hands that share a chart entry.
struct Tally {
  std::array<double, 6> sum{};
  double weight = 0;
  void add(const Opening& o) {
    weight += o.chance;
    for (Choice c : {Choice::carte, Choice::doubler, Choice::paires, Choice::rester})
      sum[int(c)] += o.chance * o.value(c);
  }
  Choice best(bool withSplit) const {
    Choice top = Choice::rester;
    for (Choice c : {Choice::carte, Choice::doubler, Choice::paires, Choice::rester}) {
      if (c == Choice::paires && !withSplit) continue;
      if (sum[int(c)] > sum[int(top)]) top = c;
    }
    return top;
  }
};

Chart chartOf(const Openings& openings) {
  Chart chart;
  for (int up = 1; up <= 10; ++up) {
    std::array<Tally, 22> hard{}, soft{};
    for (int lo = 1; lo <= 10; ++lo) {
      for (int hi = lo; hi <= 10; ++hi) {
        for (int same = 0; same < 2; ++same) {
          const Opening& o = openings[up][lo][hi][same];
          if (o.chance == 0 || isNaturalHand(lo, hi) || o.natural >= 1) continue;
          if (o.pair) {
            Tally t;
            t.add(o);
            chart.pair[lo][up] = t.best(true);
          } else if (lo == 1) {
            soft[11 + hi].add(o);
          } else {
            hard[lo + hi].add(o);
          }
        }
      }
    }
    // Totals no two cards make (hard 4, 21; soft 12, 21) take their neighbour's move, or
    // stand at 21.
    for (int t = 4; t <= 21; ++t)
      chart.hard[t][up] = hard[t].weight > 0 ? hard[t].best(false) : Choice::rester;
    chart.hard[4][up] = chart.hard[5][up];
    for (int t = 12; t <= 21; ++t)
      chart.soft[t][up] = soft[t].weight > 0 ? soft[t].best(false) : Choice::rester;
    chart.soft[12][up] = chart.soft[13][up];
  }
  return chart;
}

// The expected result of the round before its deal: a natural pays 1.5 at once; against an
// ace or a ten up the dealer's natural takes the bet before the prompt; insurance when it
// pays more.
double roundReturn(const Openings& openings, bool insureWhenBetter, bool byChart,
                   const Chart& chart) {
  double sum = 0;
  for (int up = 1; up <= 10; ++up) {
    for (int lo = 1; lo <= 10; ++lo) {
      for (int hi = lo; hi <= 10; ++hi) {
        for (int same = 0; same < 2; ++same) {
          const Opening& o = openings[up][lo][hi][same];
          if (o.chance == 0) continue;
          if (isNaturalHand(lo, hi)) {
            sum += o.chance * naturalPaid;
            continue;
          }
          double play = 0;
          if (o.natural < 1) {
            if (byChart) {
              const Hand h = Hand{}.plus(lo).plus(hi);
              play = o.value(chart.choose(up, h.total(), h.soft(), true, o.pair ? lo : 0));
            } else {
              play = o.best();
            }
          }
          double value = -o.natural + (1 - o.natural) * play;
          if (up == 1 && insureWhenBetter) {
            value = std::max(
                value, value + o.natural * insuranceWonPaid + (1 - o.natural) * insuranceLostPaid);
          }
          sum += o.chance * value;
        }
      }
    }
  }
  return sum;
}

}  // namespace

Choice Chart::choose(int upKind, int total, bool isSoft, bool canDouble, int pairKind) const {
  Choice c;
  if (pairKind != 0) {
    c = pair[pairKind][upKind];
  } else if (isSoft) {
    c = soft[std::clamp(total, 12, 21)][upKind];
  } else {
    c = hard[std::clamp(total, 4, 21)][upKind];
  }
  if (c == Choice::doubler && !canDouble) return Choice::carte;
  return c;
}

Study detail::studyByEngine(const RankCounts& gone, int threads) {
  auto best = std::make_unique<Openings>();
  dealChances(gone, *best);
  auto byChart = std::make_unique<Openings>(*best);
  valuesOfAll(gone, nullptr, threads, *best);

  Study study;
  study.chart = chartOf(*best);
  study.bestReturn = roundReturn(*best, true, false, study.chart);

  const Chart& chart = study.chart;
  const detail::Strategy strategy = [&chart](const detail::Prompt& p) {
    return chart.choose(p.dealerUp, p.hand.total(), p.hand.soft(), p.canDouble,
                        p.canSplit ? p.pairKind : 0);
  };
  valuesOfAll(gone, &strategy, threads, *byChart);
  study.chartReturn = roundReturn(*byChart, false, true, chart);
  return study;
}

Study studyPack(const RankCounts& gone, int threads) {
  if (gone == RankCounts{}) return detail::fullPackAnswers().study;
  return detail::studyByEngine(gone, threads);
}

}  // namespace blackjack::odds
