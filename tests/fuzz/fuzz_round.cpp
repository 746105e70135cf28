// Whole rounds through the real step machine: the deck's seed and every key the player types
// come from the input. After every step the invariants of the table hold (cells in range,
// deck marks, totals equal to their cards, the balance moving only by settlements).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/Game.h"
#include "play/RunGame.h"
#include "support/BotPlayer.h"
#include "support/Fakes.h"
#include "support/RoundChecker.h"

using namespace blackjack;
using namespace blackjack::testing;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::int64_t seed = 0;
  if (size >= sizeof seed) {
    std::memcpy(&seed, data, sizeof seed);
    data += sizeof seed;
    size -= sizeof seed;
  }
  // The input's bytes choose the keys; once they run out a fixed sequence goes on, so the
  // game always comes to its twentieth round and "FIN".
  std::uint32_t fallback = 12345;
  auto choose = [&](unsigned bound) -> unsigned {
    if (size > 0) {
      --size;
      return *data++ % bound;
    }
    fallback = fallback * 1103515245u + 12345u;
    return (fallback >> 16) % bound;
  };
  VirtualClock clock;
  RecordingScreen screen;
  RecordingToneDevice tones(clock);
  GameRandom random;
  BotPlayer bot(clock, 20, choose);
  Game game(Ports{screen, bot, clock, tones, random}, GameOptions{Micros{1'200'000}, seed});
  bot.watch(game);
  RoundChecker checker;
  startUp(game);
  for (Step step = Step::startRound; step != Step::gameOver;) {
    game.wait.honourPending();
    checker.before(game, step);
    step = runStep(game, step);
    const std::string fault = checker.after(game);
    if (!fault.empty()) {
      std::fprintf(stderr, "%s\n", fault.c_str());
      std::abort();
    }
  }
  return 0;
}
