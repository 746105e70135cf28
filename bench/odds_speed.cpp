// The odds engine's speed: its answer at the worst decision (a full pack, a pair, every
// choice allowed) and at typical ones, and rounds simulated with the chart, on one core and
// on all of them. The reference of the same run is one round of the real game played by a bot
// through the step machine (virtual clock, no screen): what the simulator stands in for.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <random>
#include <thread>
#include <vector>

#include "Figures.h"
#include "app/Simulation.h"
#include "display/Screen.h"
#include "game/Game.h"
#include "odds/Odds.h"
#include "odds/Study.h"
#include "play/RunGame.h"
#include "support/BotPlayer.h"
#include "support/Fakes.h"

namespace {

using namespace blackjack;
using namespace blackjack::bench;
using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

class NoScreen final : public Screen {
 public:
  void present(const Console&) override {}
  void bell() override {}
};

// Microseconds per round of the real game, a bot typing random keys.
double stepMachineRound() {
  testing::VirtualClock clock;
  std::mt19937 random(7);
  const int rounds = 20000;
  testing::BotPlayer bot(clock, rounds, [&](unsigned bound) { return random() % bound; });
  NoScreen screen;
  testing::RecordingToneDevice tones(clock);
  GameRandom source;
  Game game(Ports{screen, bot, clock, tones, source}, GameOptions{Micros{1'200'000}, 7});
  bot.watch(game);
  const auto start = Clock::now();
  runGame(game);
  return secondsSince(start) * 1e6 / rounds;
}

// The engine's answer, the slowest of three runs (each from nothing kept).
double answerMs(const odds::Situation& s) {
  double worst = 0;
  for (int i = 0; i < 3; ++i) {
    const auto start = Clock::now();
    odds::evaluate(s);
    worst = std::max(worst, secondsSince(start) * 1e3);
  }
  return worst;
}

double roundsPerSecond(const odds::Chart& chart, int threads, long rounds) {
  std::atomic<long> done{0};
  std::atomic<bool> stop{false};
  std::vector<std::thread> workers;
  const auto start = Clock::now();
  for (int t = 0; t < threads; ++t) {
    workers.emplace_back([&, t] {
      app::SimulationSetup setup;
      setup.rounds = rounds;
      setup.seed = 11 + std::uint64_t(t);
      setup.chart = &chart;
      app::simulate(setup, done, stop);
    });
  }
  for (std::thread& w : workers)
    w.join();
  return double(rounds) * threads / secondsSince(start);
}

}  // namespace

int main() {
  const double round = stepMachineRound();
  const std::string reference = format("one round through the step machine: %.1f µs", round);

  // The worst decisions: small pairs against the up cards that make the dealer draw most.
  struct Case {
    const char* name;
    odds::Rank up;
    std::vector<odds::Rank> hand;
    int goneCount;
  };
  const Case worst[] = {{"2,2 against 6", 6, {2, 2}, 0},
                        {"3,3 against an ace", 1, {3, 3}, 0},
                        {"2,2 against 2", 2, {2, 2}, 0},
                        {"8,8 against 10", 10, {8, 8}, 0}};
  double worstMs = 0;
  std::string worstName;
  for (const Case& c : worst) {
    odds::Situation s;
    s.dealerUp = c.up;
    s.hand = c.hand;
    const double ms = answerMs(s);
    std::fprintf(stderr, "full pack, %s: %.1f ms\n", c.name, ms);
    if (ms > worstMs) {
      worstMs = ms;
      worstName = c.name;
    }
  }
  printFigure({"Odds: the engine's answer at the worst decision (full pack, " + worstName +
                   ", every choice allowed; slowest of 3)",
               format("%.1f ms", worstMs), reference, worstMs * 1e3 / round, "within 20 ms",
               worstMs <= 20});

  // Typical decisions: no pair, at a full pack and later in the pack.
  std::vector<double> typical;
  for (odds::Rank up = 1; up <= 10; ++up) {
    for (const std::vector<odds::Rank>& hand :
         {std::vector<odds::Rank>{10, 6}, {9, 2}, {1, 7}, {5, 3, 4}}) {
      for (int gone : {0, 12, 30}) {
        odds::Situation s;
        s.dealerUp = up;
        s.hand = hand;
        // Cards gone from earlier rounds, spread over the ranks.
        for (int k = 0, r = 13; k < gone; r = r == 1 ? 13 : r - 1) {
          odds::Situation trial = s;
          ++trial.gone[r];
          if (!odds::problem(trial)) {
            s = trial;
            ++k;
          }
        }
        typical.push_back(answerMs(s));
      }
    }
  }
  printFigure(
      {"Odds: the engine's answer at a typical decision (no pair; 0, 12 or 30 cards "
       "gone; median of 120)",
       format("%.2f ms (worst %.2f ms)", median(typical),
              *std::max_element(typical.begin(), typical.end())),
       reference, median(typical) * 1e3 / round, "within 20 ms", percentile(typical, 1.0) <= 20});

  const odds::Study study =
      odds::studyPack(odds::RankCounts{}, int(std::thread::hardware_concurrency()));
  const double one = roundsPerSecond(study.chart, 1, 4'000'000);
  printFigure({"Odds: rounds simulated with the chart, one core (the pack running down)",
               format("%.2f million rounds/s", one / 1e6), reference, one * round / 1e6,
               "at least 1 million per core", one >= 1e6});
  const int cores = int(std::thread::hardware_concurrency());
  for (int threads : {2, cores}) {
    const double all = roundsPerSecond(study.chart, threads, 4'000'000);
    printFigure({format("Odds: rounds simulated with the chart, %d threads", threads),
                 format("%.2f million rounds/s (%.2f per thread)", all / 1e6, all / threads / 1e6),
                 reference, all * round / 1e6, "growing with the threads", all > one});
  }
}
