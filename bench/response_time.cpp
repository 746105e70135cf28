// How fast the game answers a key where nothing (no pause, no tone) lies between the key and
// the answer: from the key written to the pseudo-terminal to the last byte of the answer, for
// a wrong key at "JOUEZ" (the bell), "C" (a card dealt, no pause) and a digit of the bet
// (its echo). Against the echo of `cat` on a raw pseudo-terminal of its own, sampled in turn
// with the game's answers so that both see the same load. `response_time [samples]`.

#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <vector>

#include "Figures.h"
#include "GamePlay.h"

namespace {

using namespace blackjack;
using namespace blackjack::bench;

double microsSince(Nanos start, std::optional<Nanos> end) {
  if (!end) throw std::runtime_error("a key brought no answer");
  return static_cast<double>(*end - start) / 1000.0;
}

// One key, timed.
double answerTime(PtyProgram& program, std::string_view key) {
  const Nanos sent = program.type(key);
  return microsSince(sent, program.settle());
}

struct Samples {
  std::vector<double> game;
  std::vector<double> echo;
};

void report(const char* what, const Samples& s) {
  for (const double fraction : {0.5, 0.99}) {
    const double game = percentile(s.game, fraction);
    const double echo = percentile(s.echo, fraction);
    const char* which = fraction == 0.5 ? "median" : "99th percentile";
    printFigure({format("Response to %s, %s (%zu keys)", what, which, s.game.size()),
                 format("%.0f µs", game), format("`cat` echo: %.0f µs", echo), game / echo,
                 "within 2 × the echo", game <= 2 * echo});
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::max(10, std::atoi(argv[1])) : 300;
  PtyProgram cat(Launch{{"cat"}, {}, true});
  PtyProgram game(gameLaunch({"--seed", "3", "--pause-ms", "0", "--sound", "bell"}));
  GamePlay play(game);
  play.start();

  // `sample` takes one timed answer of the game, leaving it ready for the next.
  const auto measure = [&](const std::function<double()>& sample) {
    Samples s;
    while (static_cast<int>(s.game.size()) < count) {
      s.echo.push_back(answerTime(cat, "x"));
      s.game.push_back(sample());
    }
    return s;
  };

  play.playUntil(e2e::Prompt::bet);
  const Samples digit = measure([&] {
    const double t = answerTime(game, "5");
    play.press("\x7f");  // Backspace: the line is empty again
    return t;
  });

  play.playUntil(e2e::Prompt::jouez);
  const Samples wrongKey = measure([&] { return answerTime(game, "x"); });

  const Samples card = measure([&] {
    play.playUntil(e2e::Prompt::jouez);
    return answerTime(game, "C");
  });

  report("a wrong key at \"JOUEZ\"", wrongKey);
  report("\"C\" (a card dealt)", card);
  report("a digit of the bet", digit);
  return 0;
}
