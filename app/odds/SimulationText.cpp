/*
 * Builds the text that tells what a simulation plays and what came of it. setupText breaks its
 * sentence between words, while tallyText turns a tally's counts and sums into percentages, a mean
 * with its 95% interval and a speed. Line breaks are measured in characters, not bytes, so
 * accented translations break at the right column.
 */
#include "app/odds/SimulationText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "app/I18n.h"

namespace blackjack::app {

namespace {

constexpr std::size_t widest = 80;
const std::string indent = "  ";

// Columns a UTF-8 text takes: one per character (the catalogue's texts have no wide ones).
std::size_t columnsOf(const std::string& text) {
  // A byte of the form 10xxxxxx continues a character and is not counted: "é", bytes C3 A9, counts
  // as 1.
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

std::string share(const char* name, long count, double rounds) {
  char figure[32];
  // `rounds` must not be 0; a count of 430 in 1000 rounds gives " 43.00%".
  std::snprintf(figure, sizeof figure, " %.2f%%", 100 * double(count) / rounds);
  return name + std::string(figure);
}

// The items on indented lines, two blanks apart, a line broken before an item that would
// pass the last column.
std::string wrapped(const std::vector<std::string>& items) {
  std::string out;
  std::string line;
  for (const std::string& item : items) {
    // An item too wide for a line still goes out, alone, since an empty line is never broken.
    if (!line.empty() && columnsOf(indent + line + "  " + item) > widest) {
      out += indent + line + "\n";
      line.clear();
    }
    line += (line.empty() ? "" : "  ") + item;
  }
  return out + indent + line + "\n";
}

// The text's words on lines, the lines after the first indented.
std::string wordsWrapped(const std::string& text) {
  std::string out;
  std::string line;
  std::size_t from = 0;
  while (from < text.size()) {
    // After the last word find gives npos, cut here to the text's size; `from` then passes the end
    // and the loop stops.
    const std::size_t blank = std::min(text.find(' ', from), text.size());
    const std::string word = text.substr(from, blank - from);
    from = blank + 1;
    const std::string lead = out.empty() ? "" : indent;
    if (!line.empty() && columnsOf(lead + line + " " + word) > widest) {
      out += lead + line + "\n";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  return out + (out.empty() ? "" : indent) + line + "\n";
}

}  // namespace

std::string setupText(long rounds, bool freshPack) {
  return wordsWrapped(
      std::string(tr("Rounds")) + ": " + std::to_string(rounds) + ", " +
      (freshPack ? tr("every round from a full pack")
                 : tr("the pack running down across rounds, reshuffled as the game does")) +
      ", " + tr("flat bet of 1"));
}

std::string tallyText(const char* title, const simulation::Tally& t, double seconds, int threads) {
  std::string out = std::string(title) + "\n";
  if (t.rounds == 0) return out + indent + tr("no round played") + "\n";
  const double n = double(t.rounds);
  const double mean = t.sum / n;
  // Rounds of +1 and -1 have sum 0 and squares 2: sd is the root of 2/1, about 1.414, and `half`
  // is 1.96. Rounding can take the difference just below 0, where the root would be NaN, hence the
  // max.
  const double sd =
      t.rounds > 1 ? std::sqrt(std::max(0.0, (t.squares - n * mean * mean) / (n - 1))) : 0;
  const double half = 1.96 * sd / std::sqrt(n);
  char line[200];
  std::snprintf(line, sizeof line, "%s%s %+.6f +- %.6f (95%%: %+.6f .. %+.6f)\n", indent.c_str(),
                tr("mean per round"), mean, half, mean - half, mean + half);
  out += line;
  out += wrapped({share(tr("wins"), t.wins, n), share(tr("losses"), t.losses, n),
                  share(tr("ties"), t.ties, n), share(tr("naturals"), t.naturals, n),
                  share(tr("five-card wins"), t.fives, n),
                  share(tr("rounds with a bust"), t.busts, n)});
  // A time of 0 shows a rate of 0 rather than dividing by it.
  std::snprintf(line, sizeof line, "%s%ld %s, %.0f %s (%d %s)\n", indent.c_str(), t.rounds,
                tr("rounds"), seconds > 0 ? n / seconds : 0.0, tr("rounds per second"), threads,
                tr("threads"));
  out += line;
  return out;
}

}  // namespace blackjack::app
