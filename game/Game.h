#pragma once

// game/, on sound/ and cards/: the game context the round's steps work on, the names of the
// steps, what a round tells the watcher that follows it and the choices a key makes, the bet
// prompt, the number reader.

#include <cstdint>
#include <optional>

#include "base/Clock.h"
#include "base/Random.h"
#include "base/TableState.h"
#include "display/Console.h"
#include "sound/Speaker.h"
#include "wait/Wait.h"

namespace blackjack {

class KeyInput;
class RoundWatcher;
class Screen;
class ToneDevice;

// What the game reaches the world through.
struct Ports {
  Screen& screen;
  KeyInput& input;
  Clock& clock;
  ToneDevice& tones;
  RandomSource& random;
};

struct GameOptions {
  Micros pauseLength{1'200'000};     // the length of `pause`
  std::optional<std::int64_t> seed;  // replaces the clock's seconds as the random seed
};

// The game context: its state record, the console it draws on, the wait and the loudspeaker,
// the random source and the clock. Only the round's steps (and the bet prompt, one of them)
// take it whole; everything below them takes only what it touches.
struct Game {
  Game(const Ports& ports, const GameOptions& options);
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // Holds a transient message long enough to be read: one pause.
  void pause() { wait.pause(pauseLength); }
  // The short wait after a player card: 2000/3500 of the pause.
  Micros shortWait() const { return pauseLength * 2000 / 3500; }

  TableState state;
  Console console;
  Wait wait;
  Speaker speaker;
  RandomSource& random;
  Clock& clock;
  Micros pauseLength;
  std::optional<std::int64_t> seed;
  RoundWatcher* watcher = nullptr;  // the coach or the session's figures; none: nothing watches
};

}  // namespace blackjack
