/*
 * Turns the panel's cells into values a test can compare, and gets the matching figures by running
 * the game's odds command. The readers all count from the corner panelPlace gives: two heading
 * rows, the title row, then the choices. panelFilled relies on readPanel, so a panel whose rows do
 * not read yet counts as not filled.
 */
#include "CoachPanel.h"

#include <algorithm>

#include <cstdio>
#include <sstream>

#include "GameSession.h"

namespace blackjack::e2e {

namespace {

constexpr int kPanelWidth = 24;
constexpr int kPanelRows = 8;
constexpr int kTitleRow = 2;  // below the hand's total and the dealer's up card
const std::string kFiveCardLine = "5 cartes : gain double";

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string joined(const std::vector<Card>& cards) {
  std::string out;
  for (const Card& card : cards)
    out += (out.empty() ? "" : ",") + rankName(card.rank);
  return out;
}

}  // namespace

// With 24 columns and 8 rows, the panel covers columns 82 to 105 beside the table, or rows 26 to
// 33 below it. A terminal with room for both, such as 110 x 40, gets the first.
std::optional<PanelPlace> panelPlace(int rows, int columns) {
  if (columns >= 106) return PanelPlace{1, 82};
  if (rows >= 33) return PanelPlace{26, 1};
  return std::nullopt;
}

std::optional<std::vector<AdviceRow>> readPanel(const ScreenImage& screen, PanelPlace at) {
  if (trimmed(screen.text(at.row + kTitleRow, at.column, kPanelWidth)) != "Gain moyen par mise")
    return std::nullopt;
  std::vector<AdviceRow> rows;
  // Five rows are left for choices: for a panel at row 1, rows 4 to 8.
  for (int row = at.row + kTitleRow + 1; row < at.row + kPanelRows; ++row) {
    const std::string text = screen.text(row, at.column, kPanelWidth);
    const std::string shown = trimmed(text);
    if (shown.empty() || shown == kFiveCardLine) break;
    // A name may hold blanks, so the last blank splits it from the value: "> X Y  +0.125" gives "X
    // Y", marked best, and 0.125.
    const auto lastBlank = shown.rfind(' ');
    if (lastBlank == std::string::npos) return std::nullopt;
    std::string name = trimmed(shown.substr(0, lastBlank));
    const bool best = name.starts_with("> ");
    if (best) name = trimmed(name.substr(2));
    // A row still being drawn does not read: a value is a sign, a digit, a point and three.
    const std::string value = shown.substr(lastBlank + 1);
    if (value.size() != 6 || (value[0] != '+' && value[0] != '-') || value[2] != '.')
      return std::nullopt;
    // The point is looked up in the untrimmed text, so leading blanks count towards its column.
    rows.push_back({name, std::stod(value), best, static_cast<int>(text.find('.'))});
  }
  return rows;
}

PanelHeading readHeading(const ScreenImage& screen, PanelPlace at) {
  return {trimmed(screen.text(at.row, at.column, kPanelWidth)),
          trimmed(screen.text(at.row + 1, at.column, kPanelWidth))};
}

std::function<bool(const ScreenImage&)> panelFilled(PanelPlace at) {
  return [at](const ScreenImage& screen) {
    const auto rows = readPanel(screen, at);
    // Fewer than two rows, or no single marked one, means drawing may still be under way.
    return rows && rows->size() >= 2 &&
           std::count_if(rows->begin(), rows->end(), [](const AdviceRow& r) { return r.best; }) ==
               1;
  };
}

bool panelWorking(const ScreenImage& screen, PanelPlace at) {
  return trimmed(screen.text(at.row + kTitleRow, at.column, kPanelWidth)) == "Calcul en cours...";
}

bool panelEmpty(const ScreenImage& screen, PanelPlace at) {
  for (int row = at.row; row < at.row + kPanelRows && row <= screen.rowCount(); ++row) {
    for (int column = at.column; column < at.column + kPanelWidth; ++column) {
      const CellLook& cell = screen.cell(row, column);
      // A blank painted in another background still counts as something drawn.
      if (cell.glyph != U' ' || cell.shownBackground() != kDefaultColour) return false;
    }
  }
  return true;
}

std::vector<std::pair<std::string, double>> oddsOf(int dealerUp, const std::vector<Card>& hand,
                                                   const std::vector<Card>& seen, bool insurance) {
  std::string command = gameBinary() + " --odds --format tsv --dealer " + rankName(dealerUp) +
                        " --hand " + joined(hand);
  if (!seen.empty()) command += " --seen " + joined(seen);
  if (insurance) command += " --at insurance";
  std::vector<std::pair<std::string, double>> values;
  FILE* out = popen(command.c_str(), "r");
  if (out == nullptr) return values;
  std::string text;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, out) != nullptr)
    text += buffer;
  // A failing command marks the test failed but does not stop it: whatever was printed is still
  // parsed.
  if (pclose(out) != 0) ADD_FAILURE() << command << " failed:\n" << text;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    // Lines without a tab are skipped; the others split at the first one into name and value.
    const auto tab = line.find('\t');
    if (tab != std::string::npos)
      values.emplace_back(line.substr(0, tab), std::stod(line.substr(tab + 1)));
  }
  return values;
}

}  // namespace blackjack::e2e
