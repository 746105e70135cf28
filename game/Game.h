#pragma once

#include <cstdint>
#include <optional>

#include "display/Console.h"
#include "game/Clock.h"
#include "game/Random.h"
#include "game/TableState.h"
#include "sound/Keyboard.h"
#include "sound/Speaker.h"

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

// The game: its state record, the console it draws on, and the keyboard and loudspeaker it
// waits and sounds through. Every procedure of the game works on this one object.
struct Game {
  Game(const Ports& ports, const GameOptions& options);
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // The short wait after a player card: 2000/3500 of the pause.
  Micros shortWait() const { return pauseLength * 2000 / 3500; }

  TableState state;
  Console console;
  Keyboard keyboard;
  Speaker speaker;
  RandomSource& random;
  Clock& clock;
  Micros pauseLength;
  std::optional<std::int64_t> seed;
  RoundWatcher* watcher = nullptr;  // the coach or the session's figures; none: nothing watches
};

}  // namespace blackjack
