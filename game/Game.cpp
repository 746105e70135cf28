#include "game/Game.h"

namespace blackjack {

Game::Game(const Ports& ports, const GameOptions& options)
    : wait(console, ports.screen, ports.input, ports.clock, state.soundOn),
      speaker(ports.tones, ports.screen, wait, ports.clock),
      random(ports.random),
      clock(ports.clock),
      pauseLength(options.pauseLength),
      seed(options.seed) {
  // A byte 7 printed anywhere sounds the beep.
  console.onBell([this] { speaker.beep(); });
}

}  // namespace blackjack
