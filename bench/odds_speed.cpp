// The odds engine's speed: the slowest answer and the most memory over every pair from a full
// pack and over pairs late in the pack, the answer at typical decisions, and rounds simulated with
// the chart, on one core and on all of them. The reference of the same run is one round of the real
// game played by a bot through the step machine (virtual clock, no screen): what the simulator
// stands in for.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <numeric>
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

// Milliseconds of one answer from nothing kept.
double answerMs(const odds::Situation& s, const odds::Method& method = {}) {
  const auto start = Clock::now();
  odds::evaluate(s, method);
  return secondsSince(start) * 1e3;
}

long residentKb() {
  long pages = 0, resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// One answer's time and peak memory: worked out in a child process, whose peak resident size
// less what this process held when it forked is the answer's own.
struct Cost {
  double ms = -1, mb = -1;
};
Cost answerCost(const odds::Situation& s, const odds::Method& method) {
  int pipe[2];
  if (::pipe(pipe) != 0) return {};
  const long before = residentKb();
  const pid_t child = fork();
  if (child == 0) {
    const double ms = answerMs(s, method);
    if (write(pipe[1], &ms, sizeof ms) != sizeof ms) _exit(1);
    _exit(0);
  }
  close(pipe[1]);
  Cost cost;
  if (child > 0 && read(pipe[0], &cost.ms, sizeof cost.ms) != sizeof cost.ms) cost.ms = -1;
  close(pipe[0]);
  int status = 0;
  rusage usage{};
  if (child < 0 || wait4(child, &status, 0, &usage) != child) return {};
  cost.mb = double(usage.ru_maxrss - before) / 1024;
  return cost;
}

odds::Situation pairAt(odds::Rank up, odds::Rank pair) {
  odds::Situation s;
  s.dealerUp = up;
  s.hand = {pair, pair};
  return s;
}

// Pairs late in the pack: 20 to 38 cards gone, drawn from a shuffled pack with a fixed seed.
std::vector<odds::Situation> latePairs(int count) {
  std::mt19937 random(20);
  std::vector<odds::Situation> pairs;
  while (int(pairs.size()) < count) {
    odds::Situation s = pairAt(odds::Rank(random() % 10 + 1), odds::Rank(random() % 10 + 1));
    std::vector<odds::Rank> pack;
    for (odds::Rank r = 1; r <= 13; ++r)
      for (int i = 0; i < 4; ++i)
        pack.push_back(r);
    std::shuffle(pack.begin(), pack.end(), random);
    const int gone = 20 + int(random() % 19);
    for (odds::Rank r : pack) {
      if (std::accumulate(s.gone.begin(), s.gone.end(), 0) == gone) break;
      odds::Situation trial = s;
      ++trial.gone[r];
      if (!odds::problem(trial)) s = trial;
    }
    if (!odds::problem(s)) pairs.push_back(s);
  }
  return pairs;
}

std::string describe(const odds::Situation& s) {
  const int gone = std::accumulate(s.gone.begin(), s.gone.end(), 0);
  return format("%d,%d against %d, %d cards gone", s.hand[0], s.hand[1], s.dealerUp, gone);
}

// The worst time and the most memory over the situations.
void worstOf(const std::string& what, const std::vector<odds::Situation>& situations, int threads,
             const std::string& on, double goalMs, double goalMb, const std::string& reference,
             double round) {
  Cost worst, most;
  std::string slowest, largest;
  for (const odds::Situation& s : situations) {
    odds::Method method;
    method.threads = threads;
    const Cost cost = answerCost(s, method);
    std::fprintf(stderr, "%s, %s: %.1f ms, %.1f MB\n", on.c_str(), describe(s).c_str(), cost.ms,
                 cost.mb);
    if (cost.ms > worst.ms) {
      worst = cost;
      slowest = describe(s);
    }
    if (cost.mb > most.mb) {
      most = cost;
      largest = describe(s);
    }
  }
  printFigure({format("Odds: the slowest answer of %zu %s (%s; %s)", situations.size(),
                      what.c_str(), slowest.c_str(), on.c_str()),
               format("%.1f ms", worst.ms), reference, worst.ms * 1e3 / round,
               format("within %.0f ms", goalMs), worst.ms <= goalMs});
  printFigure({format("Odds: the most memory of an answer of %zu %s (%s; %s)", situations.size(),
                      what.c_str(), largest.c_str(), on.c_str()),
               format("%.1f MB", most.mb), reference, std::nullopt,
               goalMb > 0 ? format("within %.0f MB", goalMb) : std::string(),
               goalMb > 0 ? std::optional<bool>(most.mb <= goalMb) : std::nullopt});
}

// The processor time the calling thread has used, in seconds.
double threadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

struct Rate {
  double perSecond = 0;        // all the threads' rounds over the time that passed
  double perThreadSecond = 0;  // over the processor time the threads used: a core's own rate
};

Rate roundsPerSecond(const odds::Chart& chart, int threads, long rounds) {
  std::atomic<long> done{0};
  std::atomic<bool> stop{false};
  std::vector<std::thread> workers;
  std::vector<double> used(std::size_t(threads), 0);
  const auto start = Clock::now();
  for (int t = 0; t < threads; ++t) {
    workers.emplace_back([&, t] {
      simulation::SimulationSetup setup;
      setup.rounds = rounds;
      setup.seed = 11 + std::uint64_t(t);
      setup.chart = &chart;
      const double before = threadSeconds();
      simulation::simulate(setup, done, stop);
      used[std::size_t(t)] = threadSeconds() - before;
    });
  }
  for (std::thread& w : workers)
    w.join();
  const double all = double(rounds) * threads;
  return {all / secondsSince(start), all / std::accumulate(used.begin(), used.end(), 0.0)};
}

// Rounds simulated with the chart, on one thread, two and one per core.
void reportSimulation(const std::string& reference, double round) {
  const int cores = int(std::thread::hardware_concurrency());
  const odds::Study study =
      odds::studyPack(odds::RankCounts{}, int(std::thread::hardware_concurrency()));
  const Rate one = roundsPerSecond(study.chart, 1, 4'000'000);
  printFigure({"Odds: rounds simulated with the chart, one core (the pack running down)",
               format("%.2f million rounds/s (%.2f per second of its processor time)",
                      one.perSecond / 1e6, one.perThreadSecond / 1e6),
               reference, one.perSecond * round / 1e6, "at least 1 million per core",
               one.perSecond >= 1e6});
  for (int threads : {2, cores}) {
    const Rate all = roundsPerSecond(study.chart, threads, 4'000'000);
    printFigure(
        {format("Odds: rounds simulated with the chart, %d threads", threads),
         format("%.2f million rounds/s (%.2f per thread; %.2f per second of a thread's "
                "processor time)",
                all.perSecond / 1e6, all.perSecond / threads / 1e6, all.perThreadSecond / 1e6),
         reference, all.perSecond * round / 1e6, "growing with the threads",
         all.perSecond > one.perSecond});
  }
}

}  // namespace

int main() {
  const double round = stepMachineRound();
  const std::string reference = format("one round through the step machine: %.1f µs", round);
  // BENCH_SIMULATION_ONLY set: the simulation's figures alone, without the engine's.
  if (std::getenv("BENCH_SIMULATION_ONLY") != nullptr) {
    reportSimulation(reference, round);
    return 0;
  }

  // Every pair from a full pack, and pairs late in the pack, where a reshuffle can come into
  // the round: the decisions that cost the most. BENCH_LATE_PAIRS sets how many late ones.
  std::vector<odds::Situation> fullPairs;
  for (odds::Rank up = 1; up <= 10; ++up)
    for (odds::Rank pair = 1; pair <= 10; ++pair)
      fullPairs.push_back(pairAt(up, pair));
  const char* late = std::getenv("BENCH_LATE_PAIRS");
  const std::vector<odds::Situation> lateOnes = latePairs(late ? std::atoi(late) : 200);
  const int cores = int(std::thread::hardware_concurrency());
  for (const int threads : {2, cores}) {
    const std::string on =
        threads == cores ? format("all %d cores", cores) : format("%d threads", threads);
    worstOf("pairs from a full pack", fullPairs, threads, on, 20, 0, reference, round);
    worstOf("pairs late in the pack (20 to 38 cards gone)", lateOnes, threads, on, 250, 256,
            reference, round);
  }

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
        odds::Method method;
        method.threads = 2;
        typical.push_back(answerMs(s, method));
      }
    }
  }
  printFigure(
      {"Odds: the engine's answer at a typical decision (no pair; 0, 12 or 30 cards "
       "gone; 2 threads; median of 120)",
       format("%.2f ms (worst %.2f ms)", median(typical),
              *std::max_element(typical.begin(), typical.end())),
       reference, median(typical) * 1e3 / round, "every one within 5 ms",
       percentile(typical, 1.0) <= 5});

  reportSimulation(reference, round);
}
