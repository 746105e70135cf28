/*
 * Sets up the reference programs and times the start of one at a time. The constructor runs the
 * game to its first wait for a key, writes that screen as text into a new temporary directory,
 * then lists the programs it can run and those it has to skip. startOf() launches an entry on its
 * own pseudo-terminal. The directory goes with the Peers object, so the table peer has to be
 * started while that object lives.
 */
#include "Peers.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "GamePlay.h"

namespace blackjack::bench {

namespace {

namespace fs = std::filesystem;

// The screen as the ncurses table reads it: its size and cursor, then each cell.
void writeTable(const PtyProgram& game, const fs::path& file) {
  const e2e::ScreenImage screen = game.screen();
  const auto [cursorRow, cursorCol] = game.terminal().cursor();
  std::ofstream out(file);
  out << screen.rowCount() << ' ' << screen.columnCount() << ' ' << cursorRow << ' ' << cursorCol
      << '\n';
  for (int row = 1; row <= screen.rowCount(); ++row) {
    for (int col = 1; col <= screen.columnCount(); ++col) {
      const e2e::CellLook& cell = screen.cell(row, col);
      out << static_cast<unsigned long>(cell.glyph) << ' ' << cell.foreground << ' '
          << cell.background << ' ' << cell.bold << ' ' << cell.blink << ' ' << cell.reverse
          << '\n';
    }
  }
}

}  // namespace

Peers::Peers() {
  std::string pattern = (fs::temp_directory_path() / "bench-peers-XXXXXX").string();
  // mkdtemp overwrites the six X in place, hence a string that can be changed.
  dir_ = mkdtemp(pattern.data());
  const fs::path table = dir_ / "table.txt";
  {
    // The inner scope ends the game before any peer is timed.
    PtyProgram game(gameLaunch({"--seed", "1", "--pause-ms", "0", "--sound", "off"}));
    game.settle();
    writeTable(game, table);
  }
  peers_.push_back({"ncurses hello", referenceLaunch(), "q"});
  peers_.push_back(
      {"ncurses table", Launch{{REFERENCE_TABLE_BINARY, table.string()}, {}, false}, "q"});
  for (const char* game : {"canfield", "cribbage"}) {
    const std::string path = std::string("/usr/games/") + game;
    if (access(path.c_str(), X_OK) == 0) {
      // With no key to leave by, startOf() lets PtyProgram's destructor kill the game.
      peers_.push_back({game, Launch{{path}, {}, false}, ""});
    } else {
      skipped_.push_back(std::string(game) + " (bsdgames) is not installed: not measured");
    }
  }
}

Peers::~Peers() {
  std::error_code ignored;
  fs::remove_all(dir_, ignored);
}

PeerStart startOf(const Peer& peer) {
  PtyProgram program(peer.launch);
  const std::optional<Nanos> last = program.settle(PtyProgram::Wait::forKey);
  if (!last) throw std::runtime_error(peer.name + " showed nothing");
  // Read while the peer still sleeps: its /proc entries are gone once finish() has reaped it.
  const ProcessCounters counters = program.counters();
  PeerStart start{static_cast<double>(*last - program.execAt()) / 1000.0, counters.peakKiB,
                  counters.pageFaults, program.bytesShown()};
  if (!peer.keyToLeave.empty()) {
    program.type(peer.keyToLeave);
    program.finish();
  }
  return start;
}

}  // namespace blackjack::bench
