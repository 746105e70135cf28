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
// more, else below it from row 26 on one of 30 rows or more.
struct PanelPlace {
  int row;
  int column;
};
std::optional<PanelPlace> panelPlace(int rows, int columns);

struct AdviceRow {
  std::string choice;  // as the table names it
  double value;        // as shown, three decimals
  bool best;           // marked
};
// The panel's rows under its title; nothing when no title stands there or a row is not whole.
std::optional<std::vector<AdviceRow>> readPanel(const ScreenImage& screen, PanelPlace at);
// Whether the panel at `at` shows its numbers whole: its rows, the best one marked (until
// then it may say they are being worked out).
std::function<bool(const ScreenImage&)> panelFilled(PanelPlace at);
// Whether the panel's place shows nothing but the terminal's own blanks.
bool panelEmpty(const ScreenImage& screen, PanelPlace at);

// The rank as the odds tool takes it: A, 2..10, J, Q, K.
std::string rankName(int rank);
// `blackjack --odds ... --format tsv` for the dealer's up card, the hand, the cards seen in
// earlier rounds and, at the insurance question, --at insurance: each choice's value.
std::vector<std::pair<std::string, double>> oddsOf(int dealerUp, const std::vector<Card>& hand,
                                                   const std::vector<Card>& seen, bool insurance);

}  // namespace blackjack::e2e
