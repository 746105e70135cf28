/*
 * Turns a finished study into one printable string, computing and printing nothing itself.
 * chartText builds each line of the table through row, and row builds each square through cell, so
 * the column order and the cell width are each settled in one place. The legend goes through cell
 * as well and so matches the table, and the study's two expected returns close the text.
 */
#include "app/odds/OddsChart.h"

#include <cstdio>

#include "app/I18n.h"

namespace blackjack::app {

namespace {

using odds::Choice;

// Up cards in the order charts show them: 2 to 10, then the ace.
constexpr int upKinds[] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 1};

// The default stands for Choice::rester; a choice added later would print as R too, until it gets
// a case here and in colourOf.
char initial(Choice c) {
  switch (c) {
    case Choice::carte:
      return 'C';
    case Choice::doubler:
      return 'D';
    case Choice::paires:
      return 'P';
    default:
      return 'R';
  }
}

// Black on a background of the choice's own colour.
const char* colourOf(Choice c) {
  switch (c) {
    case Choice::carte:
      return "\x1b[30;41m";
    case Choice::doubler:
      return "\x1b[30;42m";
    case Choice::paires:
      return "\x1b[30;46m";
    default:
      return "\x1b[30;43m";
  }
}

// Three visible columns, as wide as the header's "%2s "; the escape codes take no room on the
// screen.
std::string cell(Choice c, bool colour) {
  std::string text = std::string(" ") + initial(c) + " ";
  return colour ? colourOf(c) + text + "\x1b[0m" : text;
}

// The label is padded to ten columns, the header's ten blanks. The choices are indexed by up card,
// 1 to 10, so element 0 is never read.
std::string row(const std::string& label, const std::array<Choice, 11>& choices, bool colour) {
  char head[16];
  std::snprintf(head, sizeof head, "%-10s", label.c_str());
  std::string line = head;
  for (int up : upKinds)
    line += cell(choices[up], colour);
  return line + "\n";
}

std::string rankName(int kind) {
  return kind == 1 ? "A" : std::to_string(kind);
}

}  // namespace

std::string chartText(const odds::Study& study, bool colour) {
  const odds::Chart& chart = study.chart;
  std::string out =
      std::string(tr("Best choice of the first two cards, by up card, from a full pack")) + "\n";
  std::string header = "          ";
  for (int up : upKinds) {
    char c[24];
    std::snprintf(c, sizeof c, "%2s ", rankName(up).c_str());
    header += c;
  }
  out += header + "\n";
  // The index is the total itself. Two cards making hard 4 or soft 12 can only be 2+2 or A+A,
  // which the pair rows show, hence the starts at 5 and 13.
  for (int t = 5; t <= 20; ++t)
    out += row(std::string(tr("hard")) + " " + std::to_string(t), chart.hard[t], colour);
  for (int t = 13; t <= 20; ++t)
    out += row(std::string(tr("soft")) + " " + std::to_string(t), chart.soft[t], colour);
  for (int k = 1; k <= 10; ++k)
    out += row(std::string(tr("pair")) + " " + rankName(k), chart.pair[k], colour);
  out += cell(Choice::carte, colour) + " Carte: " + tr("take a card") + "   ";
  out += cell(Choice::doubler, colour) + " Doubler: " + tr("double, one card") + "\n";
  out += cell(Choice::paires, colour) + " Paires: " + tr("split the pair") + "   ";
  out += cell(Choice::rester, colour) + " Rester: " + tr("stand") + "\n";
  out += std::string(tr("A double the game refuses (three cards or more) is played as Carte.")) +
         "\n\n";

  char line[160];
  std::snprintf(line, sizeof line, "%s %+.6f\n",
                tr("Expected result per round, full pack, best choice at every prompt:"),
                study.bestReturn);
  out += line;
  std::snprintf(line, sizeof line, "%s %+.6f\n",
                tr("Expected result per round, full pack, played by the chart:"),
                study.chartReturn);
  out += line;
  out += std::string(tr("(in bets; the chart never takes insurance)")) + "\n";
  return out;
}

}  // namespace blackjack::app
