// The coached game's resident memory at a bet prompt after a long session, every worker of the
// coach ended, and its peak over the session: the memories of each question are let go once it
// is answered. The player waits for the numbers at each question, as one who reads them would.
// `coach_memory [rounds]`, 300 by default.

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "Figures.h"
#include "GamePlay.h"

namespace {

using namespace blackjack;
using namespace blackjack::bench;

// A field of /proc/PID/status, in its own unit (kB for memory); -1 where it is not found.
long statusField(pid_t pid, const std::string& name) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with(name + ":")) return std::atol(line.c_str() + name.size() + 1);
  }
  return -1;
}

bool working(const PtyProgram& game) {
  return game.screen().text(1, 82, 18) == "Calcul en cours...";
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 300;
  Launch launch = gameLaunch({"--seed", "7", "--pause-ms", "0", "--sound", "off", "--coach"});
  launch.rows = 30;
  launch.columns = 120;
  PtyProgram game(launch);
  GamePlay play(game);
  play.onWait = [&game](const PtyProgram&) {
    for (int tries = 0; tries < 1200 && working(game); ++tries)
      game.takeIn(50);
  };
  play.start();
  play.playRounds(rounds);
  // Every question's worker ended: only the game's thread left.
  for (int tries = 0; tries < 600 && statusField(game.pid(), "Threads") > 1; ++tries)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  const long resident = statusField(game.pid(), "VmRSS");
  const long peak = statusField(game.pid(), "VmHWM");
  constexpr long goalKiB = 64 * 1024;
  printFigure({format("Coach: resident memory at a bet prompt after %d coached rounds", rounds),
               format("%ld KiB", resident), "", std::nullopt, "within 64 MB", resident <= goalKiB});
  printFigure({format("Coach: peak resident memory over %d coached rounds", rounds),
               format("%ld KiB", peak), "", std::nullopt, "", std::nullopt});
  play.leave();
  return 0;
}
