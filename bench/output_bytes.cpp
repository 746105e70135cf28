// What the game writes to its terminal, against references taken from the very screens the
// emulator showed at each wait:
// (a) the least any program could write, colours free: the UTF-8 bytes of the cells that
//     changed between two waits plus one cursor move per run of changed cells;
// (b) a full redraw at every wait, counted as low as it goes: every cell's UTF-8 bytes and
//     one cursor move per row, colours free;
// (c) the verified least: the bytes LeastOutput finds for the same screens in the words the
//     game may use on xterm-256color in a UTF-8 locale (no REP), replayed through libvterm
//     screen for screen, so that a count that does not draw them is caught; the game is set
//     against it in all, for the first table and for each kind of wait (the key answered and
//     the prompt it led to);
// and the first whole table against the bytes of an ncurses program drawing the same table.
// Also how many times the game called write() between two waits, in each sound mode.

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "Emulator.h"
#include "Figures.h"
#include "GamePlay.h"
#include "LeastOutput.h"
#include "Peers.h"

namespace {

using namespace blackjack;
using namespace blackjack::bench;
using e2e::CellLook;
using e2e::ScreenImage;

constexpr int kRounds = 20;

std::size_t digits(int n) {
  return std::to_string(n).size();
}

std::size_t cursorMoveBytes(int row, int col) {
  return 4 + digits(row) + digits(col);  // ESC [ row ; col H
}

std::size_t glyphBytes(const CellLook& cell) {
  return e2e::utf8(cell.glyph).size();
}

// The least output that turns `before` into `after`, colours free.
std::uint64_t leastBytes(const ScreenImage& before, const ScreenImage& after) {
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

std::uint64_t fullRedrawBytes(const ScreenImage& screen) {
  std::uint64_t bytes = 0;
  for (int row = 1; row <= screen.rowCount(); ++row) {
    bytes += cursorMoveBytes(row, 1);
    for (int col = 1; col <= screen.columnCount(); ++col)
      bytes += glyphBytes(screen.cell(row, col));
  }
  return bytes;
}

// The kind of a wait: the key it answered, and the prompt it led to.
std::string kindOf(const std::string& key, const ScreenImage& screen, int waits) {
  if (waits == 0) return "the first table";
  std::string answered = key == "\r"                                                 ? "Return"
                         : key.find_first_not_of("0123456789.") == std::string::npos ? "a digit"
                         : key == "O" || key == "N" ? "the insurance answered"
                                                    : "\"" + key + "\"";
  const std::optional<e2e::Prompt> prompt = e2e::promptOn(screen);
  const char* next = !prompt                                  ? "no prompt"
                     : prompt->kind == e2e::Prompt::bet       ? "the bet prompt"
                     : prompt->kind == e2e::Prompt::insurance ? "the insurance question"
                                                              : "JOUEZ";
  return answered + ", then " + next;
}

struct Kind {
  std::uint64_t game = 0;
  std::uint64_t least = 0;
  int waits = 0;
};

struct Tally {
  ScreenImage shown;
  LeastOutput floor;
  std::unique_ptr<e2e::Emulator> replay = std::make_unique<e2e::Emulator>(25, 80);
  std::uint64_t least = 0;
  std::uint64_t verifiedLeast = 0;
  int screensVerified = 0;
  std::uint64_t fullRedraws = 0;
  std::uint64_t written = 0;  // by the game, up to the last wait
  std::uint64_t writeCalls = 0;
  std::uint64_t mostWritesBetweenWaits = 0;
  std::map<std::string, Kind> kinds;
  int waits = 0;

  void atWait(const PtyProgram& game, const std::string& key) {
    const ScreenImage now = game.screen();
    least += leastBytes(shown, now);
    const std::pair<int, int> cursor = game.terminal().cursor();
    const std::string leastNow = floor.toScreen(now, cursor);
    verifiedLeast += leastNow.size();
    // The least is only a floor where it draws the very screen.
    replay->feed(leastNow);
    const ScreenImage replayed = replay->screen();
    bool same = replayed.cursorVisible() == now.cursorVisible() &&
                (!now.cursorVisible() || replay->cursor() == cursor);
    for (int row = 1; same && row <= now.rowCount(); ++row) {
      for (int col = 1; same && col <= now.columnCount(); ++col)
        same = replayed.cell(row, col) == now.cell(row, col);
    }
    if (same) ++screensVerified;
    fullRedraws += fullRedrawBytes(now);
    shown = now;
    const ProcessCounters c = game.counters();
    mostWritesBetweenWaits = std::max(mostWritesBetweenWaits, c.writeCalls - writeCalls);
    writeCalls = c.writeCalls;
    const std::uint64_t answer = game.bytesShown() - written;
    written = game.bytesShown();
    Kind& kind = kinds[kindOf(key, now, waits)];
    kind.game += answer;
    kind.least += leastNow.size();
    ++kind.waits;
    ++waits;
  }
};

Tally session(const std::string& sound) {
  PtyProgram game(gameLaunch({"--seed", "7", "--pause-ms", "0", "--sound", sound}));
  Tally tally;
  tally.shown = game.terminal().screenAt(0);
  GamePlay play(game);
  play.onWait = [&](const PtyProgram& g) { tally.atWait(g, play.lastKey()); };
  play.start();
  play.playRounds(kRounds);
  play.onWait = nullptr;
  play.leave();
  return tally;
}

}  // namespace

int main() {
  const Peers peers;
  std::uint64_t ncursesTable = 0;
  for (const Peer& peer : peers.all()) {
    if (peer.name == "ncurses table") ncursesTable = startOf(peer).bytes;
  }
  for (const char* sound : {"bell", "off", "auto"}) {
    const Tally tally = session(sound);
    const std::string mode = std::string("--sound ") + sound;
    const std::string what = format("%d rounds, %d waits, %s", kRounds, tally.waits, mode.c_str());
    const auto bytes = static_cast<double>(tally.written);
    if (std::string(sound) == "bell") {
      const Kind& first = tally.kinds.at("the first table");
      printFigure({"Output: the first whole table",
                   format("%llu B", (unsigned long long)first.game),
                   format("ncurses drawing it: %llu B", (unsigned long long)ncursesTable),
                   static_cast<double>(first.game) / static_cast<double>(ncursesTable),
                   "at most 1,500 B", first.game <= 1500});
      const std::string verified =
          format("%d of %d screens replayed exact", tally.screensVerified, tally.waits);
      printFigure({"Output: the first whole table",
                   format("%llu B", (unsigned long long)first.game),
                   format("(c) verified least: %llu B", (unsigned long long)first.least),
                   static_cast<double>(first.game) / static_cast<double>(first.least),
                   "within 1.10 × (c)", first.game <= 1.10 * static_cast<double>(first.least)});
      printFigure(
          {"Output: bytes written over " + what, format("%.0f B", bytes),
           format("(a) least possible, colours free: %llu B", (unsigned long long)tally.least),
           bytes / static_cast<double>(tally.least), "", std::nullopt});
      printFigure({"Output: bytes written over " + what, format("%.0f B", bytes),
                   format("(c) verified least (%s): %llu B", verified.c_str(),
                          (unsigned long long)tally.verifiedLeast),
                   bytes / static_cast<double>(tally.verifiedLeast), "within 1.05 × (c)",
                   bytes <= 1.05 * static_cast<double>(tally.verifiedLeast) &&
                       tally.screensVerified == tally.waits});
      printFigure(
          {"Output: bytes written over " + what, format("%.0f B", bytes),
           format("(b) full redraw at every wait: %llu B", (unsigned long long)tally.fullRedraws),
           bytes / static_cast<double>(tally.fullRedraws), "under 0.1 × (b)",
           bytes < 0.1 * static_cast<double>(tally.fullRedraws)});
      for (const auto& [name, kind] : tally.kinds) {
        // A wait that changed nothing is at its least when the game sends nothing either.
        const double ratio = kind.least > 0
                                 ? static_cast<double>(kind.game) / static_cast<double>(kind.least)
                                 : (kind.game == 0 ? 1.0 : kind.game + 1.0);
        printFigure({format("Output: %s (%d waits)", name.c_str(), kind.waits),
                     format("%llu B", (unsigned long long)kind.game),
                     format("(c) verified least: %llu B", (unsigned long long)kind.least), ratio,
                     "within 1.25 × (c)", ratio <= 1.25});
      }
    }
    printFigure(
        {"Output: write() calls between two waits, at most, " + mode,
         format("%llu (%llu in all, %d waits)", (unsigned long long)tally.mostWritesBetweenWaits,
                (unsigned long long)tally.writeCalls, tally.waits),
         "one write per wait", static_cast<double>(tally.mostWritesBetweenWaits), "at most 1",
         tally.mostWritesBetweenWaits <= 1});
  }
  return 0;
}
