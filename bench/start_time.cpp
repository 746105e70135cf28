// How long the game takes to show its whole table: from its execve to the last byte it writes
// before it first waits for a key with no deadline (the bet line and the cursor included),
// against the peers of bench/Peers.h measured in turn in the same run. `start_time [runs]`.

#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "Figures.h"
#include "GamePlay.h"
#include "Peers.h"

namespace {

using namespace blackjack;
using namespace blackjack::bench;

struct GameStart {
  double micros = 0;
  long pageFaults = 0;
};

GameStart gameStart(const std::vector<std::string>& options) {
  PtyProgram game(gameLaunch(options));
  const std::optional<Nanos> last = game.settle(PtyProgram::Wait::forKey);
  if (!last) throw std::runtime_error("the game showed nothing");
  if (!game.screen().contains("BlAcKjAcK 21")) throw std::runtime_error("no table at the start");
  const GameStart start{static_cast<double>(*last - game.execAt()) / 1000.0,
                        game.counters().pageFaults};
  GamePlay play(game);
  play.leave();
  return start;
}

// Page faults are counted, not timed: the same start faults alike in every run.
double medianFaults(const std::vector<long>& faults) {
  return median(std::vector<double>(faults.begin(), faults.end()));
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(3, std::atoi(argv[1])) : 30;
  const Peers peers;
  // Kept by bench/run under the results table.
  for (const std::string& line : peers.skipped())
    std::printf("note: %s\n", line.c_str());
  const std::vector<std::string> base{"--seed", "1", "--pause-ms", "0", "--sound"};
  const char* const sounds[] = {"off", "bell", "auto"};
  std::vector<std::vector<double>> peer(peers.all().size());
  std::vector<std::vector<long>> peerFaults(peers.all().size());
  std::vector<std::vector<double>> game(std::size(sounds));
  std::vector<std::vector<long>> gameFaults(std::size(sounds));
  for (int i = 0; i < runs; ++i) {
    for (std::size_t p = 0; p < peers.all().size(); ++p) {
      const PeerStart start = startOf(peers.all()[p]);
      peer[p].push_back(start.micros);
      peerFaults[p].push_back(start.pageFaults);
    }
    for (std::size_t s = 0; s < std::size(sounds); ++s) {
      std::vector<std::string> options = base;
      options.push_back(sounds[s]);
      const GameStart start = gameStart(options);
      game[s].push_back(start.micros);
      gameFaults[s].push_back(start.pageFaults);
    }
  }
  std::size_t fastest = 0;
  for (std::size_t p = 0; p < peers.all().size(); ++p) {
    if (median(peer[p]) < median(peer[fastest])) fastest = p;
  }
  const double ref = median(peer[fastest]);
  const std::string refText = format("%s: %.0f µs", peers.all()[fastest].name.c_str(), ref);
  for (std::size_t p = 0; p < peers.all().size(); ++p) {
    const double t = median(peer[p]);
    printFigure({format("Start of a peer: %s, exec to its first wait for a key (median of %d)",
                        peers.all()[p].name.c_str(), runs),
                 format("%.0f µs", t), refText, t / ref, "", std::nullopt});
  }
  for (std::size_t s = 0; s < std::size(sounds); ++s) {
    const std::string what = std::string("--sound ") + sounds[s];
    const double t = median(game[s]);
    // The goal is the game's own start; with a device to open (auto), ALSA's reading of its
    // configuration comes before the first prompt's tone, and so before the first key.
    const bool goal = s != 2;
    printFigure({format("Start: exec to the whole table, %s (median of %d)", what.c_str(), runs),
                 format("%.0f µs", t), refText, t / ref,
                 goal ? "within 1.1 × the fastest peer" : "",
                 goal ? std::optional<bool>(t <= 1.1 * ref) : std::nullopt});
  }
  std::size_t fewest = 0;
  for (std::size_t p = 0; p < peers.all().size(); ++p) {
    if (medianFaults(peerFaults[p]) < medianFaults(peerFaults[fewest])) fewest = p;
  }
  const double faultRef = medianFaults(peerFaults[fewest]);
  const std::string faultRefText = format("%s: %.0f", peers.all()[fewest].name.c_str(), faultRef);
  for (std::size_t p = 0; p < peers.all().size(); ++p) {
    const double f = medianFaults(peerFaults[p]);
    printFigure({format("Page faults of a peer: %s, exec to its first wait for a key",
                        peers.all()[p].name.c_str()),
                 format("%.0f", f), faultRefText, f / faultRef, "", std::nullopt});
  }
  for (std::size_t s = 0; s < std::size(sounds); ++s) {
    const double f = medianFaults(gameFaults[s]);
    printFigure({format("Page faults: exec to the whole table, --sound %s", sounds[s]),
                 format("%.0f", f), faultRefText, f / faultRef, "", std::nullopt});
  }
  return 0;
}
