/*
 * Works out a shortest byte string, among the sequences it uses, that turns the screen last shown
 * into the next one. encode goes down the changed rows and runs a least-cost search across each,
 * where a state is the column reached, the cursor's place and the pen. Several row ends are
 * carried on, because the cheapest may leave the cursor or pen badly placed for the rows below.
 * toScreen compares that result with clearing first, then remembers the screen and terminal state
 * for the next call.
 */
#include "LeastOutput.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

namespace blackjack::bench {

using e2e::CellLook;
using e2e::ScreenImage;

namespace {

constexpr int kRows = 25;
constexpr int kCols = 80;
constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

std::string csi(int n, char final) {
  return "\x1b[" + std::to_string(n) + final;
}

std::string times(std::string_view text, int n) {
  std::string out;
  for (int i = 0; i < n; ++i)
    out += text;
  return out;
}

void keepShorter(std::optional<std::string>& best, std::string candidate) {
  if (!best || candidate.size() < best->size()) best = std::move(candidate);
}

// An erase paints blanks in the pen's background colour and carries no attributes, so only a plain
// blank with both colours set qualifies.
bool erasable(const CellLook& cell) {
  return cell.glyph == U' ' && !cell.bold && !cell.blink && !cell.reverse &&
         cell.foreground != e2e::kDefaultColour && cell.background != e2e::kDefaultColour;
}

// Colours 0 to 7 use the base codes, 8 to 15 the bright ones and the rest the 256-colour form:
// background 12 gives 40 + 60 + 12 - 8 = 104, foreground 200 gives "38;5;200".
std::string colourParam(int colour, bool background) {
  const int base = background ? 40 : 30;
  if (colour < 8) return std::to_string(base + colour);
  if (colour < 16) return std::to_string(base + 60 + colour - 8);
  return std::string(background ? "48;5;" : "38;5;") + std::to_string(colour);
}

}  // namespace

LeastOutput::LeastOutput() : shown_(kRows, kCols, CellLook{}) {
  // As the shell left it: the cursor anywhere, shown or not, the pen any.
  state_.row = 0;
  // An unknown pen makes the first penChange start with a reset; row 0 likewise makes the first
  // move absolute.
  state_.pen.fg = kUnknownPen;
}

LeastOutput::Pen LeastOutput::penOf(const CellLook& cell) {
  return Pen{cell.foreground, cell.background, cell.bold, cell.blink, cell.reverse};
}

std::string LeastOutput::penChange(const Pen& from, const Pen& to) {
  if (from == to) return {};
  // Taking an attribute or a colour away is done by a reset, after which all that is wanted must
  // be set again. Going from bold 1 on 4 to plain 1 on 4 gives the parameters 0;31;44.
  const bool drops = from.fg == kUnknownPen || (from.bold && !to.bold) ||
                     (from.blink && !to.blink) || (from.reverse && !to.reverse) ||
                     (from.fg >= 0 && to.fg == e2e::kDefaultColour) ||
                     (from.bg >= 0 && to.bg == e2e::kDefaultColour);
  const Pen was = drops ? Pen{} : from;
  std::vector<std::string> params;
  if (drops) params.emplace_back("0");
  if (to.bold && !was.bold) params.emplace_back("1");
  if (to.blink && !was.blink) params.emplace_back("5");
  if (to.reverse && !was.reverse) params.emplace_back("7");
  if (to.fg >= 0 && to.fg != was.fg) params.push_back(colourParam(to.fg, false));
  if (to.bg >= 0 && to.bg != was.bg) params.push_back(colourParam(to.bg, true));
  std::string out = drops ? "\x1b(B\x1b[" : "\x1b[";  // sgr0 designates ASCII as well
  // A reset on its own needs no parameter, which saves the byte of the "0".
  if (!(drops && params.size() == 1)) {
    for (std::size_t k = 0; k < params.size(); ++k)
      out += (k > 0 ? ";" : "") + params[k];
  }
  return out + "m";
}

std::string LeastOutput::move(int fromRow, int fromCol, int toRow, int toCol) {
  std::optional<std::string> best =
      "\x1b[" + std::to_string(toRow) + ";" + std::to_string(toCol) + "H";
  // From an unknown place only the absolute move is right, as the others depend on where the
  // cursor stands.
  if (fromRow == 0) return *best;
  if (fromRow == toRow && fromCol == toCol) return {};
  std::vector<std::string> along;
  const int across = toCol - fromCol;
  if (across == 0) along.emplace_back();
  if (toCol == 1) along.emplace_back("\r");
  along.push_back(csi(toCol, 'G'));
  if (across > 0) along.push_back(across == 1 ? std::string("\x1b[C") : csi(across, 'C'));
  if (across < 0) {
    along.push_back(csi(-across, 'D'));
    along.push_back(times("\b", -across));
  }
  std::vector<std::string> down;
  const int rows = toRow - fromRow;
  if (rows == 0) down.emplace_back();
  // Counts on a line feed keeping the column. From row 5, column 10 to row 6, column 1, a line
  // feed and a return take 2 bytes where the absolute move takes 6.
  if (rows > 0) down.push_back(times("\n", rows));
  if (rows != 0) down.push_back(csi(toRow, 'd'));
  for (const std::string& v : down) {
    for (const std::string& h : along)
      keepShorter(best, v + h);
  }
  return *best;
}

LeastOutput::Encoded LeastOutput::encode(const ScreenImage& from, const ScreenImage& to,
                                         State start, std::pair<int, int> cursor) const {
  // The ways a row can end: bytes so far and the state they leave.
  std::vector<Encoded> entries{Encoded{{}, start}};
  for (int row = 1; row <= kRows; ++row) {
    std::vector<bool> changed(kCols + 2, false);
    bool any = false;
    for (int col = 1; col <= kCols; ++col) {
      changed[col] = !(from.cell(row, col) == to.cell(row, col));
      any = any || changed[col];
    }
    // An unchanged row costs nothing: the entries pass it with their cursors still on an earlier
    // row.
    if (!any) continue;
    // The pens of the row, and those the entries bring.
    std::vector<Pen> pens;
    const auto penIndex = [&](const Pen& pen) {
      auto at = std::find(pens.begin(), pens.end(), pen);
      if (at != pens.end()) return static_cast<std::size_t>(at - pens.begin());
      pens.push_back(pen);
      return pens.size() - 1;
    };
    // All pens of the row must be gathered before `key` is used, since its numbering depends on
    // pens.size(); later penIndex calls only find pens already listed.
    for (const Encoded& e : entries)
      penIndex(e.state.pen);
    for (int col = 1; col <= kCols; ++col)
      penIndex(penOf(to.cell(row, col)));
    // Where the cursor is: 0 unknown, 1..80 a column of this row, 81 + k entry k's place.
    const std::size_t places = kCols + 1 + entries.size();
    // `cost` counts all bytes up to here, those of the entry included, while `bytes` holds only
    // the last step. A reached node without a parent is an entry.
    struct Node {
      std::size_t cost = kNone;
      std::size_t parent = kNone;
      std::string bytes;
    };
    // With 82 places and 2 pens, column 3, place 5, pen 1 is (3 * 82 + 5) * 2 + 1 = 503; dividing
    // by 2 and taking the remainder by 82 gives place 5 back.
    const auto key = [&](int col, std::size_t place, std::size_t pen) {
      return (static_cast<std::size_t>(col) * places + place) * pens.size() + pen;
    };
    std::vector<Node> nodes(static_cast<std::size_t>(kCols + 2) * places * pens.size());
    // Steps lead only to higher columns, so a node's cost is final by the time the loop below
    // reaches its column.
    const auto reach = [&](std::size_t fromKey, int col, std::size_t place, std::size_t pen,
                           std::string bytes) {
      Node& node = nodes[key(col, place, pen)];
      const std::size_t cost = nodes[fromKey].cost + bytes.size();
      if (cost >= node.cost) return;
      node.cost = cost;
      node.parent = fromKey;
      node.bytes = std::move(bytes);
    };
    for (std::size_t k = 0; k < entries.size(); ++k) {
      Node& node = nodes[key(1, kCols + 1 + k, penIndex(entries[k].state.pen))];
      node.cost = entries[k].bytes.size();
    }
    for (int col = 1; col <= kCols; ++col) {
      const CellLook& cell = to.cell(row, col);
      const std::size_t cellPen = penIndex(penOf(cell));
      // The run of equal cells from here on is what one erase can cover; lastChanged stays 0 when
      // nothing in it changed.
      int runEnd = col;
      int lastChanged = changed[col] ? col : 0;
      while (runEnd < kCols && to.cell(row, runEnd + 1) == cell) {
        ++runEnd;
        if (changed[runEnd]) lastChanged = runEnd;
      }
      for (std::size_t place = 0; place < places; ++place) {
        for (std::size_t pen = 0; pen < pens.size(); ++pen) {
          const std::size_t here = key(col, place, pen);
          if (nodes[here].cost == kNone) continue;
          // Passing over an unchanged cell is free but leaves the cursor behind. Writing it again
          // is tried too: one character can cost less than the move over it.
          if (!changed[col]) reach(here, col + 1, place, pen, {});
          int atRow = row;
          int atCol = static_cast<int>(place);
          if (place > kCols) {
            atRow = entries[place - kCols - 1].state.row;
            atCol = entries[place - kCols - 1].state.col;
          } else if (place == 0) {
            atRow = 0;
          }
          const std::string lead = move(atRow, atCol, row, col) + penChange(pens[pen], penOf(cell));
          // After a character in column 80 the cursor's place is taken as unknown, because a
          // terminal may hold it there or wrap; the next move is then absolute.
          reach(here, col + 1, col == kCols ? 0 : col + 1, cellPen, lead + e2e::utf8(cell.glyph));
          if (!erasable(cell)) continue;
          // The erase leaves the cursor at `col`. Both lengths are tried since the count's digits
          // cost bytes: for a run from 10 to 20 last changed at 18, 9 cells take 4 bytes and 11
          // take 5.
          for (const int last : {runEnd, lastChanged}) {
            if (last > col) reach(here, last + 1, col, cellPen, lead + csi(last - col + 1, 'X'));
          }
          if (runEnd == kCols) reach(here, kCols + 1, col, cellPen, lead + "\x1b[K");
        }
      }
    }
    // The row's ends, each made into an entry for the rows below, the hopeless ones left.
    std::vector<Encoded> ends;
    std::size_t best = kNone;
    std::vector<std::size_t> bestOfPen(pens.size(), kNone);
    for (std::size_t place = 0; place <= kCols; ++place) {
      for (std::size_t pen = 0; pen < pens.size(); ++pen) {
        bestOfPen[pen] = std::min(bestOfPen[pen], nodes[key(kCols + 1, place, pen)].cost);
        best = std::min(best, bestOfPen[pen]);
      }
    }
    // Places above 80 need no look: the row has a changed cell, and painting it took the cursor
    // off its entry's place.
    for (std::size_t place = 0; place <= kCols; ++place) {
      for (std::size_t pen = 0; pen < pens.size(); ++pen) {
        const std::size_t endKey = key(kCols + 1, place, pen);
        // A move anywhere (cup) costs at most 8 bytes, a whole pen less than 24: an end
        // dearer than that beyond the best can never lead to the least.
        const std::size_t cost = nodes[endKey].cost;
        if (cost == kNone || cost > bestOfPen[pen] + 8 || cost > best + 24) continue;
        std::vector<const std::string*> pieces;
        std::size_t at = endKey;
        // Steps are gathered from the end back to the entry, hence the reversed joining below; the
        // key where the walk stops tells which entry it was.
        for (; nodes[at].parent != kNone; at = nodes[at].parent)
          pieces.push_back(&nodes[at].bytes);
        const std::size_t entry = (at / pens.size()) % places - kCols - 1;
        Encoded end{entries[entry].bytes, entries[entry].state};
        for (auto piece = pieces.rbegin(); piece != pieces.rend(); ++piece)
          end.bytes += **piece;
        end.state.pen = pens[pen];
        end.state.row = place == 0 ? 0 : row;
        end.state.col = static_cast<int>(place);
        ends.push_back(std::move(end));
      }
    }
    entries = std::move(ends);
  }
  std::optional<Encoded> best;
  for (Encoded& e : entries) {
    if (to.cursorVisible()) {
      e.bytes += move(e.state.row, e.state.col, cursor.first, cursor.second);
      e.state.row = cursor.first;
      e.state.col = cursor.second;
      // Sent unless the cursor is known to be shown already, so an unknown state is settled here.
      if (e.state.cursorShown != true) e.bytes += "\x1b[?25h";
    } else if (e.state.cursorShown != false) {
      e.bytes += "\x1b[?25l";
    }
    e.state.cursorShown = to.cursorVisible();
    if (!best || e.bytes.size() < best->bytes.size()) best = std::move(e);
  }
  // There is a result to return, because the cheapest end of a changed row passes the pruning and
  // entries is therefore never empty.
  return *best;
}

// The bytes returned must reach the terminal, in order: shown_ and state_ move on as if they had,
// and the next call builds on them.
std::string LeastOutput::toScreen(const ScreenImage& next, std::pair<int, int> cursor) {
  int changedCells = 0;
  std::vector<CellLook> blanks;
  for (int row = 1; row <= kRows; ++row) {
    for (int col = 1; col <= kCols; ++col) {
      const CellLook& cell = next.cell(row, col);
      if (!(shown_.cell(row, col) == cell)) ++changedCells;
      if (erasable(cell) && std::find(blanks.begin(), blanks.end(), cell) == blanks.end())
        blanks.push_back(cell);
    }
  }
  Encoded best = encode(shown_, next, state_, cursor);
  // A clear in the colour of a blank (bce), where enough changed for it to pay.
  if (changedCells > 100) {
    for (const CellLook& blank : blanks) {
      State cleared = state_;
      // Clearing does not move the cursor, so the home sequence is what makes row 1, column 1 true
      // for the search.
      const std::string lead = penChange(state_.pen, penOf(blank)) + "\x1b[H\x1b[2J";
      cleared.pen = penOf(blank);
      cleared.row = 1;
      cleared.col = 1;
      Encoded viaClear = encode(ScreenImage(kRows, kCols, blank), next, cleared, cursor);
      // The clear's own bytes are added before comparing, so it wins only when the whole output is
      // shorter.
      viaClear.bytes = lead + viaClear.bytes;
      if (viaClear.bytes.size() < best.bytes.size()) best = std::move(viaClear);
    }
  }
  shown_ = next;
  state_ = best.state;
  return best.bytes;
}

}  // namespace blackjack::bench
