// The game's peak resident set over a session of 20 rounds, against the least full-screen
// ncurses program (clear, one character, a key). Each peak is read at the program's last wait,
// just before the key that ends it.

#include <string>
#include <vector>

#include "Figures.h"
#include "GamePlay.h"

namespace {

using namespace blackjack;
using namespace blackjack::bench;

long sessionPeakKiB(const std::vector<std::string>& options) {
  PtyProgram game(gameLaunch(options));
  GamePlay play(game);
  play.start();
  play.playRounds(20);
  const long peak = game.counters().peakKiB;
  play.leave();
  return peak;
}

long referencePeakKiB() {
  PtyProgram reference(referenceLaunch());
  reference.settle();
  const long peak = reference.counters().peakKiB;
  reference.type("q");
  reference.finish();
  return peak;
}

}  // namespace

int main() {
  const long ref = referencePeakKiB();
  const std::vector<std::string> base{"--seed", "7", "--pause-ms", "0", "--sound"};
  for (const char* sound : {"off", "auto"}) {
    std::vector<std::string> options = base;
    options.push_back(sound);
    const long peak = sessionPeakKiB(options);
    printFigure({format("Memory: peak RSS of 20 rounds, --sound %s", sound),
                 format("%ld KiB", peak), format("ncurses program: %ld KiB", ref),
                 static_cast<double>(peak) / static_cast<double>(ref),
                 "within 2 MB (1953 KiB) of it", peak - ref <= 1953});
  }
  return 0;
}
