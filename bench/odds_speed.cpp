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

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Figures.h"
#include "display/Screen.h"
#include "game/Game.h"
#include "odds/Odds.h"
#include "odds/Study.h"
#include "play/RunGame.h"
#include "simulation/Simulation.h"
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
double answerMs(const odds::Situation& s, const odds::Method& method = {}) {
  double worst = 0;
  for (int i = 0; i < 3; ++i) {
    const auto start = Clock::now();
    odds::evaluate(s, method);
    worst = std::max(worst, secondsSince(start) * 1e3);
  }
  return worst;
}

long residentKb() {
  long pages = 0, resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The memory the answer takes at its peak: the answer worked out in a child process, whose
// peak resident size less what this process held when it forked.
double answerMb(const odds::Situation& s) {
  const long before = residentKb();
  const pid_t child = fork();
  if (child == 0) {
    odds::evaluate(s);
    _exit(0);
  }
  int status = 0;
  rusage usage{};
  if (child < 0 || wait4(child, &status, 0, &usage) != child) return -1;
  return double(usage.ru_maxrss - before) / 1024;
}

double roundsPerSecond(const odds::Chart& chart, int threads, long rounds) {
  std::atomic<long> done{0};
  std::atomic<bool> stop{false};
  std::vector<std::thread> workers;
  const auto start = Clock::now();
  for (int t = 0; t < threads; ++t) {
    workers.emplace_back([&, t] {
      simulation::SimulationSetup setup;
      setup.rounds = rounds;
      setup.seed = 11 + std::uint64_t(t);
      setup.chart = &chart;
      simulation::simulate(setup, done, stop);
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

  // The worst decisions: small pairs against the up cards that make the dealer draw most,
  // from a full pack; and pairs late in the pack, where a reshuffle can come into the round.
  struct Case {
    const char* name;
    odds::Rank up;
    std::vector<odds::Rank> hand;
    std::vector<odds::Rank> gone;
  };
  const std::vector<odds::Rank> twoPerRank = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13,
                                              1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
  std::vector<odds::Rank> late32 = twoPerRank, late35 = twoPerRank;
  late32.insert(late32.end(), {1, 2, 3, 4, 5, 6});
  late35.insert(late35.end(), {3, 4, 5, 8, 9, 13, 12, 11, 10});
  const Case worst[] = {{"2,2 against 6", 6, {2, 2}, {}},
                        {"3,3 against an ace", 1, {3, 3}, {}},
                        {"2,2 against 2", 2, {2, 2}, {}},
                        {"8,8 against 10", 10, {8, 8}, {}},
                        {"7,7 against 10, 32 cards gone", 10, {7, 7}, late32},
                        {"6,6 against 9, 35 cards gone", 9, {6, 6}, late35}};
  const int cores = int(std::thread::hardware_concurrency());
  const auto situationOf = [](const Case& c) {
    odds::Situation s;
    s.dealerUp = c.up;
    s.hand = c.hand;
    for (odds::Rank r : c.gone)
      ++s.gone[r];
    return s;
  };
  for (const int threads : {cores, 2, 1}) {
    double worstMs = 0, fullMs = 0;
    std::string worstName, fullName;
    for (const Case& c : worst) {
      const double ms = answerMs(situationOf(c), odds::Method{true, threads});
      std::fprintf(stderr, "%d threads, %s: %.1f ms\n", threads, c.name, ms);
      if (ms > worstMs) {
        worstMs = ms;
        worstName = c.name;
      }
      if (c.gone.empty() && ms > fullMs) {
        fullMs = ms;
        fullName = c.name;
      }
    }
    const std::string on = threads == cores ? format("all %d cores", cores)
                           : threads == 1   ? std::string("one thread")
                                            : format("%d threads", threads);
    printFigure({"Odds: the engine's answer at the worst decision, full pack (" + fullName +
                     ", every choice allowed; " + on + "; slowest of 3)",
                 format("%.1f ms", fullMs), reference, fullMs * 1e3 / round, "within 20 ms",
                 fullMs <= 20});
    printFigure({"Odds: the engine's answer at the worst decision of the cases (" + worstName +
                     "; " + on + "; slowest of 3)",
                 format("%.1f ms", worstMs), reference, worstMs * 1e3 / round, "within 20 ms",
                 worstMs <= 20});
  }
  double mostMb = 0;
  std::string mostName;
  for (const Case& c : worst) {
    const double mb = answerMb(situationOf(c));
    std::fprintf(stderr, "memory, %s: %.1f MB\n", c.name, mb);
    if (mb > mostMb) {
      mostMb = mb;
      mostName = c.name;
    }
  }
  printFigure({"Odds: the memory of the answer at its peak, the most of the cases (" + mostName +
                   ", all cores)",
               format("%.0f MB", mostMb),
               format("the benchmark process itself: %.0f MB", double(residentKb()) / 1024),
               std::nullopt, "", std::nullopt});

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
  for (int threads : {2, cores}) {
    const double all = roundsPerSecond(study.chart, threads, 4'000'000);
    printFigure({format("Odds: rounds simulated with the chart, %d threads", threads),
                 format("%.2f million rounds/s (%.2f per thread)", all / 1e6, all / threads / 1e6),
                 reference, all * round / 1e6, "growing with the threads", all > one});
  }
}
