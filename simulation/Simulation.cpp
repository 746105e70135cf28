#include "simulation/Simulation.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "base/Random.h"
#include "simulation/ChartPlayer.h"
#include "simulation/RoundPlay.h"

namespace blackjack::simulation {

namespace {

// The engine's best choice on what the table shows: the hands and the cards of earlier rounds.
class EnginePlayer final : public Chooser {
 public:
  odds::Choice choose(const Question& q) override {
    odds::Situation s;
    s.at = q.at;
    s.dealerUp = q.dealerUp;
    s.hand = q.hand.list();
    s.gone = q.pack.gone();  // after a reshuffle in this round, nothing
    if (q.finishedHand) {
      s.otherHand = q.finishedHand->list();
      s.splitSecondHand = true;
      s.otherHandDoubled = q.finishedHand->stake == 2;
    } else if (q.pairWaiting != 0) {
      s.otherHand = {q.pairWaiting};
    }
    // The rounds already share the cores among themselves.
    return odds::evaluate(s, odds::Method{.reshuffle = true, .threads = 1}).best;
  }
};

void count(const RoundResult& r, Tally& tally) {
  ++tally.rounds;
  tally.sum += r.result;
  tally.squares += r.result * r.result;
  switch (r.ending) {
    case Ending::natural:
      ++tally.naturals;
      break;
    case Ending::fiveCards:
      ++tally.fives;
      break;
    case Ending::win:
      ++tally.wins;
      break;
    case Ending::loss:
      ++tally.losses;
      break;
    case Ending::tie:
      ++tally.ties;
      break;
  }
  if (r.bust) ++tally.busts;
}

// The rounds by one player, `batch` at a time between two looks at `stop`.
template <typename Player>
Tally playRounds(const SimulationSetup& setup, Pack& pack, Player& player, long batch,
                 std::atomic<long>& done, const std::atomic<bool>& stop) {
  Tally tally;
  for (long r = 0; r < setup.rounds;) {
    if (stop.load(std::memory_order_relaxed)) break;
    const long end = std::min(setup.rounds, r + batch);
    for (; r < end; ++r)
      count(playRoundBy(pack, player, setup.freshPack), tally);
    done.fetch_add(batch, std::memory_order_relaxed);
  }
  return tally;
}

}  // namespace

void Tally::add(const Tally& o) {
  rounds += o.rounds;
  sum += o.sum;
  squares += o.squares;
  naturals += o.naturals;
  fives += o.fives;
  wins += o.wins;
  losses += o.losses;
  ties += o.ties;
  busts += o.busts;
}

Tally simulate(const SimulationSetup& setup, std::atomic<long>& done,
               const std::atomic<bool>& stop) {
  GameRandom random;
  random.seedRandom(static_cast<std::int64_t>(setup.seed));
  Pack pack(random);
  // The engine takes long over some rounds: it reports and looks for a stop at every one.
  if (setup.player == Player::engine) {
    EnginePlayer engine;
    return playRounds(setup, pack, engine, 1, done, stop);
  }
  ChartPlayer chart(setup.chart);
  return playRounds(setup, pack, chart, 256, done, stop);
}

namespace {

// SplitMix64's finaliser: a bijection of 64 bits whose outputs for neighbouring inputs lie far
// apart.
std::uint64_t mixed(std::uint64_t z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

}  // namespace

std::uint64_t streamSeed(std::uint64_t seed, int thread) {
  if (thread == 0) return seed;
  return mixed(mixed(seed) + static_cast<std::uint64_t>(thread));
}

Tally simulateOnThreads(const SimulationSetup& setup, int threads, std::atomic<bool>& stop,
                        const std::function<void(long played)>& watch) {
  std::atomic<long> done{0};
  // The threads still playing, and the calling thread's wake-up when the last one ends.
  int running = 0;
  std::mutex runningLock;
  std::condition_variable ended;
  std::vector<Tally> tallies(static_cast<std::size_t>(threads));
  std::mutex failureLock;
  std::exception_ptr failure;
  const auto fail = [&](std::exception_ptr what) {
    const std::lock_guard<std::mutex> hold(failureLock);
    if (!failure) failure = what;
    stop = true;
  };
  std::vector<std::thread> workers;
  try {
    workers.reserve(static_cast<std::size_t>(threads));
    for (int t = 0; t < threads; ++t) {
      SimulationSetup own = setup;
      own.rounds = setup.rounds / threads + (t < setup.rounds % threads ? 1 : 0);
      own.seed = streamSeed(setup.seed, t);
      const auto leave = [&] {
        const std::lock_guard<std::mutex> hold(runningLock);
        --running;
        ended.notify_all();
      };
      {
        const std::lock_guard<std::mutex> hold(runningLock);
        ++running;
      }
      try {
        workers.emplace_back([own, t, &done, &stop, &tallies, &fail, leave] {
          try {
            tallies[static_cast<std::size_t>(t)] = simulate(own, done, stop);
          } catch (...) {
            fail(std::current_exception());
          }
          leave();
        });
      } catch (...) {
        leave();
        throw;
      }
    }
  } catch (...) {
    fail(std::current_exception());
  }
  // Woken by the last thread's end at once, not at the next tenth of a second.
  std::unique_lock<std::mutex> hold(runningLock);
  for (auto next = std::chrono::steady_clock::now();;) {
    next += std::chrono::milliseconds(100);
    if (ended.wait_until(hold, next, [&] { return running == 0 || stop; })) break;
    hold.unlock();
    // A throw from the watch must not leave the workers running unjoined: it stops them and is
    // thrown once they have ended, as a worker's own would be.
    try {
      watch(std::min(done.load(), setup.rounds));
    } catch (...) {
      fail(std::current_exception());
    }
    hold.lock();
  }
  hold.unlock();
  for (std::thread& w : workers)
    w.join();
  if (failure) std::rethrow_exception(failure);
  Tally all;
  for (const Tally& t : tallies)
    all.add(t);
  return all;
}

}  // namespace blackjack::simulation
