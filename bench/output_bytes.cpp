// What the game writes to its terminal over a session of 20 rounds (fixed seed, no pause),
// against two references taken from the very screens the emulator showed at each wait:
// (a) the least any program could write: the UTF-8 bytes of the cells that changed between
//     two waits plus one cursor move per run of changed cells;
// (b) a full redraw at every wait, counted as low as it goes: every cell's UTF-8 bytes and
//     one cursor move per row, colours free.
// Also how many times the game called write() between two waits.

#include <algorithm>
#include <cstdint>
#include <string>

#include "Figures.h"
#include "GamePlay.h"

namespace {

using namespace blackjack;
using namespace blackjack::bench;

constexpr int kRounds = 20;

std::size_t cursorMoveBytes(int row, int col) {
  return format("\x1b[%d;%dH", row, col).size();
}

std::size_t glyphBytes(const e2e::CellLook& cell) {
  return e2e::utf8(cell.glyph).size();
}

// The least output that turns `before` into `after`.
std::uint64_t leastBytes(const e2e::ScreenImage& before, const e2e::ScreenImage& after) {
  std::uint64_t bytes = 0;
  for (int row = 1; row <= after.rowCount(); ++row) {
    bool inRun = false;
    for (int col = 1; col <= after.columnCount(); ++col) {
      const bool changed = !(before.cell(row, col) == after.cell(row, col));
      if (changed && !inRun) bytes += cursorMoveBytes(row, col);
      if (changed) bytes += glyphBytes(after.cell(row, col));
      inRun = changed;
    }
  }
  return bytes;
}

std::uint64_t fullRedrawBytes(const e2e::ScreenImage& screen) {
  std::uint64_t bytes = 0;
  for (int row = 1; row <= screen.rowCount(); ++row) {
    bytes += cursorMoveBytes(row, 1);
    for (int col = 1; col <= screen.columnCount(); ++col)
      bytes += glyphBytes(screen.cell(row, col));
  }
  return bytes;
}

struct Tally {
  e2e::ScreenImage shown;
  std::uint64_t least = 0;
  std::uint64_t fullRedraws = 0;
  std::uint64_t written = 0;  // by the game, up to the last wait
  std::uint64_t writeCalls = 0;
  std::uint64_t mostWritesBetweenWaits = 0;
  int waits = 0;

  void atWait(const PtyProgram& game) {
    const e2e::ScreenImage now = game.screen();
    least += leastBytes(shown, now);
    fullRedraws += fullRedrawBytes(now);
    shown = now;
    const ProcessCounters c = game.counters();
    mostWritesBetweenWaits = std::max(mostWritesBetweenWaits, c.writeCalls - writeCalls);
    writeCalls = c.writeCalls;
    written = game.bytesShown();
    ++waits;
  }
};

}  // namespace

int main() {
  PtyProgram game(gameLaunch({"--seed", "7", "--pause-ms", "0", "--sound", "bell"}));
  Tally tally{game.terminal().screenAt(0)};
  GamePlay play(game);
  play.onWait = [&](const PtyProgram& g) { tally.atWait(g); };
  play.start();
  play.playRounds(kRounds);
  play.onWait = nullptr;
  play.leave();

  const auto bytes = static_cast<double>(tally.written);
  const std::string session = format("%d rounds, %d waits", kRounds, tally.waits);
  printFigure({"Output: bytes written over " + session, format("%.0f B", bytes),
               format("(a) least possible: %llu B", static_cast<unsigned long long>(tally.least)),
               bytes / static_cast<double>(tally.least), "within 1.5 × (a)",
               bytes <= 1.5 * static_cast<double>(tally.least)});
  printFigure({"Output: bytes written over " + session, format("%.0f B", bytes),
               format("(b) full redraw at every wait: %llu B",
                      static_cast<unsigned long long>(tally.fullRedraws)),
               bytes / static_cast<double>(tally.fullRedraws), "under 0.1 × (b)",
               bytes < 0.1 * static_cast<double>(tally.fullRedraws)});
  printFigure(
      {"Output: write() calls between two waits, at most",
       format("%llu (%llu in all)", static_cast<unsigned long long>(tally.mostWritesBetweenWaits),
              static_cast<unsigned long long>(tally.writeCalls)),
       "one write per wait", static_cast<double>(tally.mostWritesBetweenWaits), "at most 1",
       tally.mostWritesBetweenWaits <= 1});
  return 0;
}
