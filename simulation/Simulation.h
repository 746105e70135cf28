#pragma once

// Rounds of this game played fast, without a table: one pack whose cards stay out from round
// to round and come back only through the reshuffle of the 50th miss, drawn by the game's own
// draw from the game's random source (so a seed deals what the table deals with that seed and
// a bet of 1 each round), and the rules of the round as the game settles them. Pure: no I/O.

#include <atomic>
#include <cstdint>
#include <functional>

#include "odds/Study.h"

namespace blackjack::simulation {

struct Tally {
  long rounds = 0;
  double sum = 0;      // the results, in bets
  double squares = 0;  // their squares
  // Every round is one of these five; a round with a bust hand is also counted in `busts`.
  long naturals = 0, fives = 0, wins = 0, losses = 0, ties = 0;
  long busts = 0;

  void add(const Tally& other);
};

enum class Player { chart, engine };

struct SimulationSetup {
  long rounds = 0;
  std::uint64_t seed = 1;
  bool freshPack = false;  // every round from a full pack
  Player player = Player::chart;
  const odds::Chart* chart = nullptr;
};

// Plays `setup.rounds` rounds on one stream of the random source; `done` counts them as they
// go, and `stop` ends the run early (the rounds played so far are counted).
Tally simulate(const SimulationSetup& setup, std::atomic<long>& done,
               const std::atomic<bool>& stop);

// Where thread `thread` of a run starts the source. Thread 0 keeps the seed, so that one thread
// deals what it always dealt; every other thread starts at a point scattered by the seed and
// its number over the source's whole cycle, far from every other thread's rounds.
std::uint64_t streamSeed(std::uint64_t seed, int thread);

// Shares `setup.rounds` among `threads` threads, each on its own stream, while the calling
// thread runs `watch` with the rounds played so far every tenth of a second, until every round
// is played or `stop` is set. What stops a thread (no memory) stops the others and is thrown
// here once all have ended; a thread that cannot be started, or a throw from `watch`, is thrown
// the same way.
Tally simulateOnThreads(const SimulationSetup& setup, int threads, std::atomic<bool>& stop,
                        const std::function<void(long played)>& watch);

}  // namespace blackjack::simulation
