#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "base/Key.h"
#include "base/Random.h"
#include "game/Game.h"
#include "simulation/Round.h"
#include "support/Fakes.h"

namespace blackjack::testing {

// The game on fakes with the game's own random source, as a seed deals it at the table.
struct SeededTable {
  explicit SeededTable(std::int64_t seed)
      : game(Ports{screen, input, clock, tones, random}, GameOptions{.seed = seed}) {}

  VirtualClock clock;
  ScriptedInput input{clock};
  RecordingScreen screen;
  RecordingToneDevice tones{clock};
  GameRandom random;
  Game game;
};

// Answers as `inner` does and keeps each answer as the key that gives it at the table: a
// choice the simulator plays as a card (a double past two cards, a split without a pair) as
// "C".
class KeyRecorder final : public simulation::Chooser {
 public:
  explicit KeyRecorder(simulation::Chooser& inner) : inner_(inner) {}

  odds::Choice choose(const simulation::Question& q) override;

  std::vector<Key> keys;

 private:
  simulation::Chooser& inner_;
};

// Every choice the table accepts at some time, drawn from a stream of its own: splits and
// doubles where they are allowed, insurance taken half the time, a card now and then on 21.
class AnyChoice final : public simulation::Chooser {
 public:
  explicit AnyChoice(std::uint32_t seed) : random_(seed) {}

  odds::Choice choose(const simulation::Question& q) override;

 private:
  std::mt19937 random_;
};

}  // namespace blackjack::testing
