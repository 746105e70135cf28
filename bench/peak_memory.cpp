// The game's peak resident set over a session of 20 rounds in each sound mode, read at its
// last wait just before the key that ends it, against the peers of bench/Peers.h, each read
// at its first wait for a key.

#include <string>
#include <vector>

#include "Figures.h"
#include "GamePlay.h"
#include "Peers.h"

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

}  // namespace

int main() {
  const Peers peers;
  std::vector<long> peaks;
  for (const Peer& peer : peers.all())
    peaks.push_back(startOf(peer).peakKiB);
  std::size_t lightest = 0;
  for (std::size_t p = 0; p < peaks.size(); ++p) {
    if (peaks[p] < peaks[lightest]) lightest = p;
  }
  const long ref = peaks[lightest];
  const std::string refText = format("%s: %ld KiB", peers.all()[lightest].name.c_str(), ref);
  for (std::size_t p = 0; p < peaks.size(); ++p) {
    printFigure(
        {format("Memory of a peer: %s, peak RSS at its first wait", peers.all()[p].name.c_str()),
         format("%ld KiB", peaks[p]), refText,
         static_cast<double>(peaks[p]) / static_cast<double>(ref), "", std::nullopt});
  }
  const std::vector<std::string> base{"--seed", "7", "--pause-ms", "0", "--sound"};
  for (const char* sound : {"off", "bell", "auto"}) {
    std::vector<std::string> options = base;
    options.push_back(sound);
    const long peak = sessionPeakKiB(options);
    printFigure({format("Memory: peak RSS of 20 rounds, --sound %s", sound),
                 format("%ld KiB", peak), refText,
                 static_cast<double>(peak) / static_cast<double>(ref),
                 "within 1.25 × the lightest peer", peak <= 1.25 * static_cast<double>(ref)});
  }
  return 0;
}
