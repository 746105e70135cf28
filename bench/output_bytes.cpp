// What the game writes to its terminal, against references taken from the very screens the
// emulator showed at each wait:
// (a) the least any program could write, colours free: the UTF-8 bytes of the cells that
//     changed between two waits plus one cursor move per run of changed cells;
// (b) a full redraw at every wait, counted as low as it goes: every cell's UTF-8 bytes and
//     one cursor move per row, colours free;
// (c) the colour-exact least, in xterm-256color's words: each run of changed cells reached by
//     the shortest move (cup, hpa, cuf, CR LF, LF), its colours and attributes set only where
//     they change, a run of one glyph sent once and repeated (rep), the blank end of a row
//     erased (el), and the cursor shown or hidden where that changes;
// and the first whole table against the bytes of an ncurses program drawing the same table.
// Also how many times the game called write() between two waits, in each sound mode.

#include <algorithm>
#include <cstdint>
#include <string>

#include "Figures.h"
#include "GamePlay.h"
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

// The colour-exact least of (c), with the pen and the cursor carried from wait to wait.
struct ColourExact {
  CellLook pen;
  int row = 1;
  int col = 1;
  bool cursorShown = true;

  static std::size_t colourBytes(int colour, bool background) {
    if (colour < 8) return 5;                    // ESC [ 3 n m
    if (colour < 16) return background ? 6 : 5;  // ESC [ 9 n m / 10 n
    return 7 + digits(colour);                   // ESC [ 38 ; 5 ; n m
  }
  std::size_t penBytes(const CellLook& to) const {
    const bool dropped =
        (pen.bold && !to.bold) || (pen.blink && !to.blink) || (pen.reverse && !to.reverse);
    const CellLook from = dropped ? CellLook{} : pen;
    std::size_t bytes = dropped ? 6 : 0;  // sgr0: ESC ( B ESC [ m
    if (to.bold && !from.bold) bytes += 4;
    if (to.blink && !from.blink) bytes += 4;
    if (to.reverse && !from.reverse) bytes += 4;
    if (to.foreground != from.foreground && to.foreground >= 0)
      bytes += colourBytes(to.foreground, false);
    if (to.background != from.background && to.background >= 0)
      bytes += colourBytes(to.background, true);
    return bytes;
  }
  static bool samePen(const CellLook& a, const CellLook& b) {
    return a.foreground == b.foreground && a.background == b.background && a.bold == b.bold &&
           a.blink == b.blink && a.reverse == b.reverse;
  }
  std::size_t moveBytes(int toRow, int toCol) const {
    if (toRow == row && toCol == col) return 0;
    std::size_t best = cursorMoveBytes(toRow, toCol);
    if (toRow == row) best = std::min(best, 3 + digits(toCol));                       // hpa
    if (toRow == row && toCol > col) best = std::min(best, 3 + digits(toCol - col));  // cuf
    if (toCol == 1 && toRow == row + 1) best = std::min<std::size_t>(best, 2);        // CR LF
    if (toCol == col && toRow == row + 1) best = std::min<std::size_t>(best, 1);      // LF
    return best;
  }

  std::uint64_t bytes(const ScreenImage& before, const ScreenImage& after,
                      std::pair<int, int> cursor) {
    std::uint64_t total = 0;
    const int cols = after.columnCount();
    for (int r = 1; r <= after.rowCount(); ++r) {
      for (int c = 1; c <= cols; ++c) {
        if (before.cell(r, c) == after.cell(r, c)) continue;
        const CellLook& cell = after.cell(r, c);
        // The blank end of the row, erased at once.
        int end = c;
        while (end < cols && after.cell(r, end + 1) == cell)
          ++end;
        const bool blankToEnd =
            cell.glyph == U' ' && end == cols && !cell.bold && !cell.blink && !cell.reverse;
        total += moveBytes(r, c) + (samePen(pen, cell) ? 0 : penBytes(cell));
        pen = cell;
        row = r;
        if (blankToEnd) {
          total += 3;
          col = c;
          break;
        }
        // A run of this glyph: repeated where that is shorter, as the terminal allows.
        int last = c;
        for (int k = c + 1; k <= end; ++k) {
          if (!(before.cell(r, k) == after.cell(r, k))) last = k;
        }
        const int run = last - c + 1;
        const std::size_t plain = glyphBytes(cell) * run;
        const std::size_t repeated = glyphBytes(cell) + 3 + digits(run - 1);
        total += run > 1 ? std::min(plain, repeated) : plain;
        c = last;
        col = c + 1;
        if (c == cols) row = 0;
      }
    }
    if (after.cursorVisible()) {
      total += moveBytes(cursor.first, cursor.second) + (cursorShown ? 0 : 13);
      row = cursor.first;
      col = cursor.second;
    } else if (cursorShown) {
      total += 6;
    }
    cursorShown = after.cursorVisible();
    return total;
  }
};

struct Tally {
  ScreenImage shown;
  ColourExact exact;
  std::uint64_t least = 0;
  std::uint64_t exactLeast = 0;
  std::uint64_t fullRedraws = 0;
  std::uint64_t written = 0;  // by the game, up to the last wait
  std::uint64_t writeCalls = 0;
  std::uint64_t mostWritesBetweenWaits = 0;
  std::uint64_t firstTable = 0;
  std::uint64_t firstTableExact = 0;
  double worstCardRatio = 0;  // of the answers to "C", against their colour-exact least
  std::uint64_t cardAnswers = 0;
  int waits = 0;

  void atWait(const PtyProgram& game, const std::string& key) {
    const ScreenImage now = game.screen();
    least += leastBytes(shown, now);
    const std::uint64_t exactNow = exact.bytes(shown, now, game.terminal().cursor());
    exactLeast += exactNow;
    fullRedraws += fullRedrawBytes(now);
    shown = now;
    const ProcessCounters c = game.counters();
    mostWritesBetweenWaits = std::max(mostWritesBetweenWaits, c.writeCalls - writeCalls);
    writeCalls = c.writeCalls;
    const std::uint64_t answer = game.bytesShown() - written;
    written = game.bytesShown();
    if (waits == 0) {
      firstTable = answer;
      firstTableExact = exactNow;
    }
    if (key == "C" && exactNow > 0) {
      worstCardRatio = std::max(worstCardRatio, static_cast<double>(answer) / exactNow);
      ++cardAnswers;
    }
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
      printFigure({"Output: the first whole table",
                   format("%llu B", (unsigned long long)tally.firstTable),
                   format("ncurses drawing it: %llu B", (unsigned long long)ncursesTable),
                   static_cast<double>(tally.firstTable) / static_cast<double>(ncursesTable),
                   "at most 1,500 B", tally.firstTable <= 1500});
      printFigure(
          {"Output: the first whole table", format("%llu B", (unsigned long long)tally.firstTable),
           format("(c) colour-exact least: %llu B", (unsigned long long)tally.firstTableExact),
           static_cast<double>(tally.firstTable) / static_cast<double>(tally.firstTableExact), "",
           std::nullopt});
      printFigure(
          {"Output: bytes written over " + what, format("%.0f B", bytes),
           format("(a) least possible, colours free: %llu B", (unsigned long long)tally.least),
           bytes / static_cast<double>(tally.least), "within 1.05 × (a)",
           bytes <= 1.05 * static_cast<double>(tally.least)});
      printFigure({"Output: bytes written over " + what, format("%.0f B", bytes),
                   format("(c) colour-exact least: %llu B", (unsigned long long)tally.exactLeast),
                   bytes / static_cast<double>(tally.exactLeast), "within 1.05 × (c)",
                   bytes <= 1.05 * static_cast<double>(tally.exactLeast)});
      printFigure(
          {"Output: bytes written over " + what, format("%.0f B", bytes),
           format("(b) full redraw at every wait: %llu B", (unsigned long long)tally.fullRedraws),
           bytes / static_cast<double>(tally.fullRedraws), "under 0.1 × (b)",
           bytes < 0.1 * static_cast<double>(tally.fullRedraws)});
      printFigure({format("Output: each answer to \"C\" (%llu), the worst against its own (c)",
                          (unsigned long long)tally.cardAnswers),
                   format("%.2f ×", tally.worstCardRatio), "(c) colour-exact least of it",
                   tally.worstCardRatio, "within 1.05 × (c)", tally.worstCardRatio <= 1.05});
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
