/*
 * Plays rounds of blackjack in bulk and adds their results into a Tally. simulateOnThreads divides
 * the rounds among threads, each running simulate with its own seed, Pack and Tally. simulate
 * makes a new Round for each round but keeps one Pack, whose marks carry the used cards onward. A
 * Round asks a chart or the odds engine for its decisions. The workers report through a shared
 * progress counter and obey a shared stop flag; their tallies are added up once they are joined.
 */
#include "app/Simulation.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "base/Random.h"

namespace blackjack::app {

namespace {

constexpr int slots = 52;

// Slots 1 to 52 run through the ranks four times: slot 13 is rank 13, slot 14 an ace again, and
// slot 52 gives 51 % 13 + 1 = 13.
int rankOf(int slot) {
  return (slot - 1) % 13 + 1;
}
int pointsOf(int rank) {
  return rank == 1 ? 1 : std::min(rank, 10);
}

// The pack as the game keeps it: each slot marked with the round it was dealt in.
class Pack {
 public:
  explicit Pack(std::uint64_t seed) { random_.seedRandom(static_cast<std::int64_t>(seed)); }

  void newRound(bool fresh) {
    ++round_;
    if (fresh) marks_.fill(0);
    // The bet of 1 stirs the source once, as at the table.
    random_.nextRandom();
  }

  int draw() {
    int misses = 0;
    for (;;) {
      // After 50 misses in one draw the cards of earlier rounds go back into the pack; this
      // round's stay out, being still in play.
      if (misses >= 50) {
        for (int& mark : marks_)
          if (mark != round_) mark = 0;
        misses = 0;
      }
      // 0 is no slot and is drawn again: 0.01 gives 0.53, cut to 0, while 0.5 gives 26.5, cut to
      // 26.
      int slot = 0;
      while (slot == 0)
        slot = std::min(static_cast<int>(53 * random_.nextRandom()), slots);
      if (marks_[slot - 1] == 0) {
        marks_[slot - 1] = round_;
        return slot;
      }
      ++misses;
    }
  }

  // Cards out of the pack from earlier rounds, by rank.
  odds::RankCounts gone() const {
    odds::RankCounts g{};
    for (int s = 1; s <= slots; ++s)
      if (marks_[s - 1] != 0 && marks_[s - 1] != round_) ++g[rankOf(s)];
    return g;
  }

 private:
  GameRandom random_;
  // 0 is a card in the pack, round_ one dealt this round, any other number one used earlier.
  // newRound must come before the first draw, as it lifts round_ off 0.
  std::array<int, slots> marks_{};
  int round_ = 0;
};

// A hand of at most 11 cards (21 in aces and small cards); the dealer's as well.
struct Hand {
  std::array<int, 12> ranks{};
  std::size_t size = 0;
  int hard = 0;
  bool ace = false;
  int stake = 1;

  std::vector<int> list() const { return {ranks.begin(), ranks.begin() + long(size)}; }
  void add(int rank) {
    ranks[size++] = rank;
    hard += pointsOf(rank);
    ace = ace || rank == 1;
  }
  // An ace counts 1 in `hard` and 10 more while that fits: ace and 6 are hard 7, total 17; a 9
  // more makes hard 16, and the total is 16 too.
  int total() const { return ace && hard + 10 <= 21 ? hard + 10 : hard; }
  bool soft() const { return ace && hard + 10 <= 21; }
  bool bust() const { return hard > 21; }
};

// One round, played by a chart or by the engine's best choice.
class Round {
 public:
  Round(Pack& pack, const SimulationSetup& setup) : pack_(pack), setup_(setup) {}

  // The flags are not reset, so a Round plays once.
  void play(Tally& tally) {
    pack_.newRound(setup_.freshPack);
    up_ = rankOf(pack_.draw());
    hole_ = rankOf(pack_.draw());
    Hand main;
    main.add(rankOf(pack_.draw()));
    main.add(rankOf(pack_.draw()));
    const double result = settle(main);
    ++tally.rounds;
    tally.sum += result;
    tally.squares += result * result;
    // The order makes these five counters exclusive, so together they equal the rounds; busts are
    // counted beside them, at most once a round.
    if (natural_) {
      ++tally.naturals;
    } else if (five_) {
      ++tally.fives;
    } else if (result > 0) {
      ++tally.wins;
    } else if (result < 0) {
      ++tally.losses;
    } else {
      ++tally.ties;
    }
    if (bust_) ++tally.busts;
  }

 private:
  static bool isNatural(const Hand& h) { return h.size == 2 && h.total() == 21; }

  double settle(Hand& main) {
    // Paid before the dealer's hand is looked at, so a natural wins 1.5 even against the dealer's
    // own.
    if (isNatural(main)) {
      natural_ = true;
      return 1.5;
    }
    Hand dealer;
    dealer.add(up_);
    dealer.add(hole_);
    double result = 0;
    if (up_ == 1 &&
        choose(main, nullptr, false, odds::Moment::insurance) == odds::Choice::assurance) {
      // Insurance won makes up for the bet lost to the dealer's natural: 1 - 1 = 0.
      result += isNatural(dealer) ? 1 : -0.5;
    }
    if (isNatural(dealer)) return result - 1;

    Hand second;
    bool split = false;
    if (!playHand(main, nullptr, true, split, second)) return result + 2;
    // Here `hand` and `second` are the same object; mayStillSplit = false keeps the splitting
    // branch from overwriting it. Five cards in either hand bring 2 for the whole round, whatever
    // the other hand did.
    if (split && !playHand(second, &main, false, split, second)) return result + 2;
    bust_ = main.bust() || (split && second.bust());

    const bool anyStands = !main.bust() || (split && !second.bust());
    if (anyStands) {
      // The dealer draws on a soft 17, such as ace and 6, and stands on a hard one.
      while (dealer.total() < 17 || (dealer.total() == 17 && dealer.soft()))
        dealer.add(rankOf(pack_.draw()));
    }
    result += pay(main, dealer);
    if (split) result += pay(second, dealer);
    return result;
  }

  static double pay(const Hand& h, const Hand& dealer) {
    if (h.bust()) return -h.stake;
    if (dealer.bust() || h.total() > dealer.total()) return h.stake;
    return h.total() < dealer.total() ? -h.stake : 0;
  }

  // Plays one hand to its end; false when five cards under 21 won the round at once. The
  // main hand may split: `second` then holds the pair's second card and its own card comes
  // after the main hand ends.
  bool playHand(Hand& hand, const Hand* other, bool mayStillSplit, bool& split, Hand& second) {
    if (hand.size == 1) hand.add(rankOf(pack_.draw()));
    for (;;) {
      // Ranks are compared, not points: a jack and a queen are no pair.
      const bool canSplit =
          mayStillSplit && !split && hand.size == 2 && hand.ranks[0] == hand.ranks[1];
      odds::Choice c = choose(hand, other, canSplit, odds::Moment::play);
      if (c == odds::Choice::paires && canSplit) {
        split = true;
        splitPending_ = true;
        splitPair_ = hand.ranks[1];
        second = Hand{};
        second.add(hand.ranks[1]);
        Hand kept;
        kept.add(hand.ranks[0]);
        hand = kept;
        hand.add(rankOf(pack_.draw()));
        continue;
      }
      if (c == odds::Choice::rester) return true;
      // On more than two cards a wish to double becomes a plain draw.
      const bool doubled = c == odds::Choice::doubler && hand.size == 2;
      if (doubled) hand.stake = 2;
      hand.add(rankOf(pack_.draw()));
      if (hand.bust() || doubled) return true;
      // Five cards making exactly 21 do not win at once; the player is asked again.
      if (hand.size >= 5 && hand.total() < 21) {
        five_ = true;
        return false;
      }
    }
  }

  odds::Choice choose(const Hand& hand, const Hand* other, bool canSplit, odds::Moment at) {
    if (setup_.player == Player::chart) {
      if (at == odds::Moment::insurance) return odds::Choice::sansAssurance;
      const int upKind = std::min(up_, 10);
      // The chart knows the face cards as 10, and 0 means no pair to split.
      return setup_.chart->choose(upKind, hand.total(), hand.soft(), hand.size == 2,
                                  canSplit ? std::min(hand.ranks[0], 10) : 0);
    }
    // The hole card is not passed on, and gone() leaves out this round's cards, so the engine
    // decides from what a player sees.
    odds::Situation s;
    s.at = at;
    s.dealerUp = up_;
    s.hand = hand.list();
    s.gone = pack_.gone();  // after a reshuffle in this round, nothing
    // `other` must be tested first, since splitPending_ stays true while the second hand is
    // played.
    if (other) {
      s.otherHand = other->list();
      s.splitSecondHand = true;
      s.otherHandDoubled = other->stake == 2;
    } else if (splitPending_) {
      s.otherHand = {splitPair_};
    }
    // The rounds already share the cores among themselves.
    return odds::evaluate(s, odds::Method{.reshuffle = true, .threads = 1}).best;
  }

  Pack& pack_;
  const SimulationSetup& setup_;
  int up_ = 0, hole_ = 0;
  bool natural_ = false, five_ = false, bust_ = false;
  bool splitPending_ = false;
  int splitPair_ = 0;
};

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
  Pack pack(setup.seed);
  Tally tally;
  // The engine takes long over some rounds: it reports and looks for a stop at every one.
  const long batch = setup.player == Player::engine ? 1 : 256;
  for (long r = 0; r < setup.rounds;) {
    // The flag carries no data with it, so relaxed order is enough; a stopped run returns the
    // rounds played so far.
    if (stop.load(std::memory_order_relaxed)) break;
    const long end = std::min(setup.rounds, r + batch);
    for (; r < end; ++r)
      Round(pack, setup).play(tally);
    done.fetch_add(batch, std::memory_order_relaxed);
  }
  return tally;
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
  // The inner mixing keeps neighbouring seeds apart: without it, seed 5 on thread 2 and seed 6 on
  // thread 1 would both mix 7.
  return mixed(mixed(seed) + static_cast<std::uint64_t>(thread));
}

Tally simulateOnThreads(const SimulationSetup& setup, int threads, std::atomic<bool>& stop,
                        const std::function<void(long played)>& watch) {
  std::atomic<long> done{0};
  std::atomic<int> running{0};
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
      // The remainder goes to the first threads: 10 rounds on 4 threads make 3, 3, 2 and 2.
      own.rounds = setup.rounds / threads + (t < setup.rounds % threads ? 1 : 0);
      own.seed = streamSeed(setup.seed, t);
      // Counted before the thread starts, or the waiting loop below could see 0 and end before a
      // worker had begun.
      ++running;
      try {
        workers.emplace_back([own, t, &done, &stop, &tallies, &running, &fail] {
          try {
            tallies[static_cast<std::size_t>(t)] = simulate(own, done, stop);
          } catch (...) {
            fail(std::current_exception());
          }
          --running;
        });
      } catch (...) {
        --running;
        throw;
      }
    }
  } catch (...) {
    fail(std::current_exception());
  }
  for (int tick = 1; running > 0 && !stop; ++tick) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Called on this thread about every 100 ms. simulate counts whole batches, so 1000 chart
    // rounds on one thread reach 1024; the minimum hides the excess.
    if (tick % 10 == 0) watch(std::min(done.load(), setup.rounds));
  }
  // Joined before the rethrow too: the workers hold references to this function's locals.
  for (std::thread& w : workers)
    w.join();
  if (failure) std::rethrow_exception(failure);
  Tally all;
  for (const Tally& t : tallies)
    all.add(t);
  return all;
}

}  // namespace blackjack::app
