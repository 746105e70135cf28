// Many rounds played by a bot through the real step machine on the virtual clock, every
// invariant checked after every step. BLACKJACK_SOAK_ROUNDS sets the number of rounds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "game/Game.h"
#include "play/RunGame.h"
#include "support/BotPlayer.h"
#include "support/Fakes.h"
#include "support/RoundChecker.h"

namespace blackjack::testing {
namespace {

int roundsToPlay() {
  // Unset gives 100000 rounds; text that is no number gives 0.
  const char* text = std::getenv("BLACKJACK_SOAK_ROUNDS");
  return text ? std::atoi(text) : 100000;
}

TEST(Soak, BotPlaysManyRoundsAndEveryInvariantHoldsAfterEveryStep) {
  const int rounds = roundsToPlay();
  // The bot's choices and the game's cards both come from fixed seeds, so a failure comes back at
  // the same step.
  std::mt19937 choices(20261222);
  VirtualClock clock;
  RecordingScreen screen;
  RecordingToneDevice tones(clock);
  GameRandom random;
  BotPlayer bot(clock, rounds, [&](unsigned bound) { return choices() % bound; });
  Game game(Ports{screen, bot, clock, tones, random}, GameOptions{Micros{1'200'000}, 7});
  // The game needs the bot as its input when it is built, so the bot gets the game only
  // afterwards, before the first step.
  bot.watch(game);

  RoundChecker checker;
  startUp(game);
  Step step = Step::startRound;
  long steps = 0;
  while (step != Step::gameOver) {
    // Pending requests are dealt with before the checker looks at the game, so that their effect
    // is not taken for the step's.
    game.wait.honourPending();
    checker.before(game, step);
    // The next line overwrites step, and the failure message must name the one that ran.
    const Step ran = step;
    step = runStep(game, step);
    ++steps;
    const std::string fault = checker.after(game);
    ASSERT_TRUE(fault.empty()) << fault << " after step " << static_cast<int>(ran) << " of round "
                               << game.state.roundNumber;
  }
  // The game ends in the round after the last one played: 100000 rounds leave the number at
  // 100001.
  EXPECT_EQ(game.state.roundNumber, rounds + 1);
  std::printf("soak: %d rounds, %ld steps, balance %g, %zu sounds\n", rounds, steps,
              static_cast<double>(game.state.balance), tones.sounds.size());
}

}  // namespace
}  // namespace blackjack::testing
