// The odds at their worst, as the player meets them: the whole `--odds` process, from its
// start to its exit, with its peak memory, at every full-pack situation with a pair and at
// late-pack pairs drawn from a fixed seed (20 to 38 cards gone); `--odds --chart`; and the
// rounds per second of `--odds --simulate` counted from the process's start. Each on two
// cores (`taskset -c 0,1`) and on all of them. The reference of the same run is the game's
// own `--version`, the process that does nothing. `odds_worst [late pairs]`.

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "Figures.h"
#include "GamePlay.h"
#include "odds/Odds.h"

extern char** environ;

namespace {

using namespace blackjack;
using namespace blackjack::bench;

struct Run {
  double ms = 0;
  double peakMb = 0;
};

// Where the processes run: two cores, or every core.
struct Cores {
  bool two;
  std::string name() const {
    return two ? "two cores"
               : format("all %u cores", std::max(1u, std::thread::hardware_concurrency()));
  }
};

// This build's game, or the one BLACKJACK_GAME names.
std::string game() {
  return gameLaunch({}).argv.front();
}

// Runs the game with `args`, its output thrown away. The peak is the child's own: spawned
// without a copy of this process, its high-water mark starts from this process's few pages.
Run runGame(const Cores& cores, const std::vector<std::string>& args) {
  std::vector<std::string> argv;
  if (cores.two) argv = {"taskset", "-c", "0,1"};
  argv.push_back(game());
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> pointers;
  for (std::string& a : argv)
    pointers.push_back(a.data());
  pointers.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const Nanos start = monotonicNanos();
  pid_t pid = -1;
  if (posix_spawnp(&pid, pointers[0], &actions, nullptr, pointers.data(), environ) != 0)
    throw std::runtime_error("cannot start " + argv[0]);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) throw std::runtime_error("wait4");
  const Nanos end = monotonicNanos();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error("the game failed: " + argv.back());
  return Run{double(end - start) / 1e6, double(usage.ru_maxrss) / 1024};
}

const char* rankName(odds::Rank r) {
  static const char* const names[] = {"?", "A", "2", "3",  "4", "5", "6",
                                      "7", "8", "9", "10", "J", "Q", "K"};
  return names[r];
}

std::string ranksText(const std::vector<odds::Rank>& ranks) {
  std::string text;
  for (odds::Rank r : ranks)
    text += (text.empty() ? "" : ",") + std::string(rankName(r));
  return text;
}

struct Case {
  std::string name;
  std::vector<std::string> args;
};

Case caseOf(odds::Rank up, odds::Rank pair, const std::vector<odds::Rank>& gone) {
  Case c;
  c.name = format("%s,%s against %s", rankName(pair), rankName(pair), rankName(up));
  if (!gone.empty()) c.name += format(", %zu gone", gone.size());
  c.args = {"--odds", "--dealer", rankName(up), "--hand", ranksText({pair, pair})};
  if (!gone.empty()) {
    c.args.push_back("--seen");
    c.args.push_back(ranksText(gone));
  }
  return c;
}

std::vector<Case> fullPackPairs() {
  std::vector<Case> cases;
  for (odds::Rank up = 1; up <= 10; ++up)
    for (odds::Rank pair = 1; pair <= 10; ++pair)
      cases.push_back(caseOf(up, pair, {}));
  return cases;
}

// Pairs late in the pack: a shuffled pack, 20 to 38 of its cards gone in earlier rounds, a
// pair and an up card from what is left.
std::vector<Case> latePairs(int count) {
  std::mt19937 random(20261225);
  std::vector<Case> cases;
  while (int(cases.size()) < count) {
    std::vector<odds::Rank> pack;
    for (odds::Rank r = 1; r <= 13; ++r)
      pack.insert(pack.end(), 4, r);
    std::shuffle(pack.begin(), pack.end(), random);
    const int gone = 20 + int(random() % 19);
    odds::Situation s;
    std::vector<odds::Rank> goneCards(pack.begin(), pack.begin() + gone);
    for (odds::Rank r : goneCards)
      ++s.gone[r];
    s.dealerUp = pack[std::size_t(gone)];
    const odds::Rank pair = pack[std::size_t(gone) + 1 + random() % 8];
    s.hand = {pair, pair};
    if (odds::problem(s)) continue;
    cases.push_back(caseOf(s.dealerUp, pair, goneCards));
  }
  return cases;
}

struct Worst {
  Run slowest, largest;
  std::string slowestName, largestName;
  std::vector<double> times;
};

Worst runAll(const Cores& cores, const std::vector<Case>& cases) {
  Worst w;
  for (const Case& c : cases) {
    const Run run = runGame(cores, c.args);
    std::fprintf(stderr, "%s, %s: %.1f ms, %.1f MB\n", cores.name().c_str(), c.name.c_str(), run.ms,
                 run.peakMb);
    w.times.push_back(run.ms);
    if (run.ms > w.slowest.ms) {
      w.slowest = run;
      w.slowestName = c.name;
    }
    if (run.peakMb > w.largest.peakMb) {
      w.largest = run;
      w.largestName = c.name;
    }
  }
  return w;
}

// The slowest of three runs, with the largest peak.
Run worstOfThree(const Cores& cores, const std::vector<std::string>& args) {
  Run worst;
  for (int i = 0; i < 3; ++i) {
    const Run run = runGame(cores, args);
    worst.ms = std::max(worst.ms, run.ms);
    worst.peakMb = std::max(worst.peakMb, run.peakMb);
  }
  return worst;
}

void reportPairs(const Cores& cores, const std::string& reference, double referenceMs,
                 int lateCount) {
  const Worst full = runAll(cores, fullPackPairs());
  printFigure({format("Odds: the whole `--odds` process at every full-pack pair (100; %s), "
                      "slowest (%s; median %.1f ms)",
                      cores.name().c_str(), full.slowestName.c_str(), median(full.times)),
               format("%.1f ms, %.1f MB", full.slowest.ms, full.slowest.peakMb), reference,
               full.slowest.ms / referenceMs, "within 25 ms", full.slowest.ms <= 25});
  const Worst late = runAll(cores, latePairs(lateCount));
  printFigure(
      {format("Odds: the whole `--odds` process at %d late-pack pairs (20 to 38 cards "
              "gone, seeded; %s), slowest (%s; median %.1f ms)",
              lateCount, cores.name().c_str(), late.slowestName.c_str(), median(late.times)),
       format("%.1f ms", late.slowest.ms), reference, late.slowest.ms / referenceMs,
       "within 250 ms", late.slowest.ms <= 250});
  printFigure({format("Odds: the whole `--odds` process at %d late-pack pairs (%s), largest peak "
                      "memory (%s)",
                      lateCount, cores.name().c_str(), late.largestName.c_str()),
               format("%.1f MB", late.largest.peakMb), reference, std::nullopt, "within 256 MB",
               late.largest.peakMb <= 256});
}

void reportChart(const Cores& cores, const std::string& reference, double referenceMs) {
  const Run chart = worstOfThree(cores, {"--odds", "--chart"});
  printFigure(
      {format("Odds: `--odds --chart`, the whole process (%s; slowest of 3)", cores.name().c_str()),
       format("%.1f ms, %.1f MB", chart.ms, chart.peakMb), reference, chart.ms / referenceMs,
       "within 0.5 s and 64 MB", chart.ms <= 500 && chart.peakMb <= 64});
}

// Rounds per second of the chart's simulation, over the whole process: the study before the
// first round counts.
void reportSimulation(const Cores& cores, const std::string& reference, double referenceMs) {
  const int threads = cores.two ? 2 : int(std::max(1u, std::thread::hardware_concurrency()));
  const long rounds = 4'000'000L * threads;
  const Run run = runGame(cores, {"--odds", "--simulate", std::to_string(rounds), "--engine-rounds",
                                  "0", "--threads", std::to_string(threads)});
  const double perCore = double(rounds) / (run.ms / 1e3) / threads;
  printFigure({format("Odds: `--odds --simulate %ld --threads %d` by the chart, from the "
                      "process's start (%s)",
                      rounds, threads, cores.name().c_str()),
               format("%.2f million rounds/s per core (%.0f ms in all)", perCore / 1e6, run.ms),
               reference, run.ms / referenceMs, "5 million a second per core or more",
               perCore >= 5e6});
}

}  // namespace

int main(int argc, char** argv) {
  const int lateCount = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
  for (const Cores cores : {Cores{true}, Cores{false}}) {
    const Run version = worstOfThree(cores, {"--version"});
    const std::string reference =
        format("`blackjack --version` (%s): %.1f ms", cores.name().c_str(), version.ms);
    // BENCH_SIMULATION_ONLY set: the simulation's figure alone.
    if (std::getenv("BENCH_SIMULATION_ONLY") == nullptr) {
      reportPairs(cores, reference, version.ms, lateCount);
      reportChart(cores, reference, version.ms);
    }
    reportSimulation(cores, reference, version.ms);
  }
  return 0;
}
