#include "game/Betting.h"

#include <cmath>
#include <string>

#include "cards/Deck.h"
#include "display/Console.h"
#include "display/Layout.h"
#include "display/Table.h"
#include "game/Game.h"
#include "game/NumberReader.h"
#include "game/RoundWatcher.h"
#include "sound/Tones.h"
#include "wait/ReadLine.h"

namespace blackjack {

namespace {

constexpr float maximumBet = 500;

// Blanks the 26 cells of the right panel's row.
void blankPanelRow(Console& console, int row) {
  console.placeCursor(row, panelCol);
  console.printLine("                          ");
}

void refuse(Game& game, int col, const char* message) {
  game.console.placeCursor(betMessageRow, col);
  game.console.printText(message);
}

// The bet's field ends before the frame's column 80.
constexpr int betFieldEnd = Console::cols - 1;

bool inBetField(int row, int col) {
  return row == betRow && col >= betCol && col <= betFieldEnd;
}

// The typing follows the console's rules, so a bet longer than its field runs on over the
// frame and the rows below, and from row 24 on scrolls the whole table up. Once the line is
// read the table is made whole again, but only where the typing broke it: every cell outside
// the field that differs from the table as the prompt left it is put back, and the field then
// shows the line as a bet that fits would (its first 18 characters over the prompt's text),
// with the print position where such a bet leaves it. A bet that stayed in its field broke
// nothing, and nothing of it is touched.
void mendWhatTheLineBroke(Console& console, const Console& prompt, const std::string& line) {
  bool broken = false;
  for (int row = 1; row <= Console::rows; ++row) {
    for (int col = 1; col <= Console::cols; ++col) {
      if (inBetField(row, col) || console.cell(row, col) == prompt.cell(row, col)) continue;
      console.putCell(row, col, prompt.cell(row, col));
      broken = true;
    }
  }
  if (!broken) return;
  for (int col = betCol; col <= betFieldEnd; ++col)
    console.putCell(betRow, col, prompt.cell(betRow, col));
  console.placeCursor(betRow, betCol);
  const std::size_t fits = betFieldEnd - betCol + 1;
  for (std::size_t i = 0; i < line.size() && i < fits; ++i)
    console.writeGlyph(static_cast<std::uint8_t>(line[i]));
  console.placeCursor(betRow + 1, 1);  // where Return leaves a bet that fits
}

// Large bets stir the source by a tenth of the amount only.
int discardCountOf(float bet) {
  float count = bet;
  if (count >= 250) count = std::floor(count / 10);
  return static_cast<int>(count);
}

}  // namespace

void showBalance(Console& console, float balance) {
  if (balance == 0) {
    console.printText("                      ");
  } else if (balance > 0) {
    console.printText(" Vous avez +  ");
    console.printNumber(balance);
  } else {
    // The sign stands in the text, so the amount is shown without its own.
    console.printText(" Vous avez  -  ");
    console.printNumber(-balance);
  }
}

void discardRandomValues(RandomSource& random, int count) {
  for (int k = 1; k <= count; ++k)
    random.nextRandom();
}

BetAnswer askForBet(Game& game) {
  Console& console = game.console;
  TableState& s = game.state;
  clearPlayArea(console);
  blankPanelRow(console, betMessageRow);
  blankPanelRow(console, balanceRow);
  console.placeCursor(balanceRow, panelCol);
  showBalance(console, s.balance);
  playPromptTone(game.speaker, s.soundOn);
  console.placeCursor(betRow, 55);
  console.printLine("Mise          F          ");
  console.placeCursor(betRow, betCol);
  const Console prompt = console;
  const std::string betText = readLine(console, game.wait);
  mendWhatTheLineBroke(console, prompt, betText);
  // The opening deal starts with the dealer's hand.
  s.handIndex = dealerHand;
  if (betText == "FIN" || betText == "fin") return BetAnswer::endOfGame;
  s.bet = typedNumberValue(betText);
  if (s.bet > maximumBet) {
    refuse(game, 55, "Mise maximum : 500 ");
    game.pause();
    return BetAnswer::refused;
  }
  if (s.bet <= 0) {
    // No pause: the message lasts only until the prompt is shown again.
    refuse(game, 58, "SERIEUX ? ");
    releaseAllCards(s);
    tell(game, PackGathered{});
    return BetAnswer::refused;
  }
  if (s.bet < 1) {
    refuse(game, 58, "Moins cher");
    game.pause();
    return BetAnswer::refused;
  }
  return BetAnswer::accepted;
}

BetResult promptBet(Game& game) {
  BetAnswer answer = askForBet(game);
  while (answer == BetAnswer::refused)
    answer = askForBet(game);
  if (answer == BetAnswer::endOfGame) return BetResult::endOfGame;
  TableState& s = game.state;
  discardRandomValues(game.random, discardCountOf(s.bet));
  s.stake[secondHand] = s.bet;
  s.stake[mainHand] = s.bet;
  return BetResult::accepted;
}

}  // namespace blackjack
