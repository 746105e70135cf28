// How long the game takes to show its whole table: from its execve to the last byte of the
// table, when it first waits for a key, against the least full-screen ncurses program doing
// the same (clear, one character), the two started in turn. `start_time [runs]`.

#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "Figures.h"
#include "GamePlay.h"

namespace {

using namespace blackjack;
using namespace blackjack::bench;

// Up to the first wait of any kind: the game shows its table at its first wait, which is
// the prompt tone's when a device plays it.
double startMicros(PtyProgram& program) {
  const std::optional<Nanos> last = program.settle(PtyProgram::Wait::any);
  if (!last) throw std::runtime_error("the program showed nothing");
  return static_cast<double>(*last - program.execAt()) / 1000.0;
}

double gameStart(const std::vector<std::string>& options) {
  PtyProgram game(gameLaunch(options));
  const double micros = startMicros(game);
  if (!game.screen().contains("BlAcKjAcK 21")) throw std::runtime_error("no table at the start");
  GamePlay play(game);
  play.start();
  play.leave();
  return micros;
}

double referenceStart() {
  PtyProgram reference(referenceLaunch());
  const double micros = startMicros(reference);
  if (reference.screen().cell(1, 1).glyph != U'x')
    throw std::runtime_error("the reference program showed no character");
  reference.type("q");
  reference.finish();
  return micros;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(3, std::atoi(argv[1])) : 30;
  const std::vector<std::string> base{"--seed", "1", "--pause-ms", "0", "--sound"};
  const char* const sounds[] = {"off", "bell", "auto"};
  std::vector<double> reference;
  std::vector<std::vector<double>> game(std::size(sounds));
  for (int i = 0; i < runs; ++i) {
    reference.push_back(referenceStart());
    for (std::size_t s = 0; s < std::size(sounds); ++s) {
      std::vector<std::string> options = base;
      options.push_back(sounds[s]);
      game[s].push_back(gameStart(options));
    }
  }
  const double ref = median(reference);
  for (std::size_t s = 0; s < std::size(sounds); ++s) {
    const std::string what = std::string("--sound ") + sounds[s];
    const double t = median(game[s]);
    printFigure({format("Start: exec to the whole table, %s (median of %d)", what.c_str(), runs),
                 format("%.0f µs", t), format("ncurses program: %.0f µs", ref), t / ref,
                 "within 1.5 × the reference", t <= 1.5 * ref});
  }
  return 0;
}
