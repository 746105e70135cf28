// What the game costs while it waits: the CPU time it uses over 10 s at the bet prompt, at
// "JOUEZ", at the insurance question and in a long pause, against `sleep 10`, which runs over
// the same 10 s. All five wait side by side, so they share the machine's load.
// `idle_cost [seconds]`.

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <thread>

#include "Figures.h"
#include "GamePlay.h"

namespace {

using namespace blackjack;
using namespace blackjack::bench;

struct Waiting {
  const char* name;
  std::unique_ptr<PtyProgram> program;
  ProcessCounters before;
};

std::unique_ptr<PtyProgram> gameAt(e2e::Prompt::Kind prompt) {
  auto game = std::make_unique<PtyProgram>(
      gameLaunch({"--seed", "1", "--pause-ms", "0", "--sound", "off"}));
  GamePlay play(*game);
  play.start();
  play.playUntil(prompt);
  return game;
}

// A refused bet holds its message for one pause: an hour here.
std::unique_ptr<PtyProgram> gameInPause() {
  auto game = std::make_unique<PtyProgram>(
      gameLaunch({"--seed", "1", "--pause-ms", "3600000", "--sound", "off"}));
  GamePlay play(*game);
  play.start();
  for (char digit : std::string_view("600"))
    play.press(std::string_view(&digit, 1));
  game->type("\r");
  for (int tries = 0; !game->screen().contains("Mise maximum : 500 "); ++tries) {
    if (tries == 2000) throw std::runtime_error("the refused bet's message never came");
    game->takeIn(10);
  }
  return game;
}

}  // namespace

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
  const long tickHz = sysconf(_SC_CLK_TCK);
  const double tickMs = 1000.0 / static_cast<double>(tickHz);

  std::vector<Waiting> games;
  games.push_back({"bet prompt", gameAt(e2e::Prompt::bet), {}});
  games.push_back({"\"JOUEZ\"", gameAt(e2e::Prompt::jouez), {}});
  games.push_back({"insurance question", gameAt(e2e::Prompt::insurance), {}});
  games.push_back({"long pause", gameInPause(), {}});
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // let every start-up end

  for (Waiting& w : games)
    w.before = w.program->counters();
  PtyProgram sleeper(Launch{{"sleep", std::to_string(seconds)}, {}, false});
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  std::vector<ProcessCounters> after;
  for (Waiting& w : games)
    after.push_back(w.program->counters());
  // The reference's whole run, its start-up included.
  const rusage slept = sleeper.finish().usage;
  const double sleepMs = static_cast<double>(slept.ru_utime.tv_sec + slept.ru_stime.tv_sec) * 1e3 +
                         static_cast<double>(slept.ru_utime.tv_usec + slept.ru_stime.tv_usec) / 1e3;

  for (std::size_t i = 0; i < games.size(); ++i) {
    const long ticks = after[i].cpuTicks - games[i].before.cpuTicks;
    const double ms = static_cast<double>(after[i].cpuNanos - games[i].before.cpuNanos) / 1e6;
    Figure f;
    f.name = format("Idle at the %s: CPU time over %d s", games[i].name, seconds);
    f.measured = format("%ld ticks (%.3f ms on a CPU)", ticks, ms);
    f.reference = format("`sleep %d`, its whole run: %.3f ms", seconds, sleepMs);
    if (sleepMs > 0) f.ratio = ms / sleepMs;
    f.goal = format("below one tick (%.0f ms)", tickMs);
    f.met = ticks == 0 && ms < tickMs;
    printFigure(f);
  }
  return 0;
}
