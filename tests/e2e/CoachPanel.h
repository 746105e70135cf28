#pragma once

// Reading the coach's panel off the screen, and asking the game's own odds tool about the same
// situation.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "GameScreen.h"
#include "ScreenImage.h"

namespace blackjack::e2e {

// Where the panel stands: beside the table from column 82 on a terminal of 106 columns or
// more, else below it from row 26 on one of 33 rows or more.
struct PanelPlace {
  int row;
  int column;
};
std::optional<PanelPlace> panelPlace(int rows, int columns);

struct AdviceRow {
  std::string choice;  // as the table names it
  double value;        // as shown, three decimals
  bool best;           // marked
  int point;           // the column of its decimal point, from the panel's left edge (0)
};
// The panel's rows under its title (the hand's total and the dealer's up card above it, the
// five-card line below it left out); nothing when no title stands there or a row is not whole.
std::optional<std::vector<AdviceRow>> readPanel(const ScreenImage& screen, PanelPlace at);
// The panel's first two rows, trimmed: "Total 17 souple", "Croupier : K".
struct PanelHeading {
  std::string total;
  std::string dealer;
};
PanelHeading readHeading(const ScreenImage& screen, PanelPlace at);
// Whether the panel at `at` shows its numbers whole: its rows, the best one marked (until
// then it may say they are being worked out).
std::function<bool(const ScreenImage&)> panelFilled(PanelPlace at);
// Whether the panel says its numbers are being worked out, in its title's place.
bool panelWorking(const ScreenImage& screen, PanelPlace at);
// Whether the panel's place shows nothing but the terminal's own blanks.
bool panelEmpty(const ScreenImage& screen, PanelPlace at);

// `blackjack --odds ... --format tsv` for the dealer's up card, the hand, the cards seen in
// earlier rounds and, at the insurance question, --at insurance: each choice's value.
std::vector<std::pair<std::string, double>> oddsOf(int dealerUp, const std::vector<Card>& hand,
                                                   const std::vector<Card>& seen, bool insurance);

}  // namespace blackjack::e2e
