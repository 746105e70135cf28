#include "play/PlayerTurn.h"

#include <string>
#include <string_view>

#include "cards/Scoring.h"
#include "display/CardFace.h"
#include "display/Table.h"
#include "game/Game.h"
#include "game/RoundWatcher.h"
#include "sound/Tones.h"

namespace blackjack {

namespace {

constexpr int stand = 0;
constexpr int takeCard = 1;
constexpr int doubleDown = 2;
constexpr int split = 3;

// A refused choice stays on row 9 for one pause, is blanked, and the prompt comes back.
Step refuse(Game& game, std::string_view text, int blanks) {
  game.console.placeCursor(9, 22);
  game.console.printLine(text);
  pause(game);
  game.console.placeCursor(9, 22);
  game.console.printLine(std::string(static_cast<std::size_t>(blanks), ' '));
  return Step::playerPrompt;
}

// The prompt stands beside the last card dealt.
void placeAtPrompt(Game& game) {
  game.console.placeCursor(game.state.cardRow + 2, game.state.cardCol + 8);
}

}  // namespace

Step nextPlayerCard(Game& game) {
  ++game.state.playerCardCount;
  return nextPlayerCardPlaced(game);
}

Step nextPlayerCardPlaced(Game& game) {
  TableState& s = game.state;
  positionCard(game);
  dealCard(game);
  if (s.splitState > 0) return Step::dealerNaturalCheck;
  s.secondCardIndex = s.cardIndex;
  if (s.playerCardCount > 2) return Step::dealerNaturalCheck;
  return Step::playerNaturalCheck;
}

Step afterPlayerCard(Game& game) {
  TableState& s = game.state;
  const int h = s.handIndex;
  while (s.handTotal[h] > 21 && s.softAces[h] > 0)
    convertSoftAce(game, h);
  if (s.handTotal[h] > 21) {
    game.console.placeCursor(9, 16);
    game.console.printLine("Vous sautez!");
    return Step::endOfHand;
  }
  if (s.action == doubleDown) return Step::endOfHand;
  // Five cards at exactly 21 are no five-card win: they get the prompt like any 21.
  if (s.playerCardCount >= 5 && s.handTotal[h] < 21) return Step::fiveCardWin;
  return Step::playerPrompt;
}

Step playerPrompt(Game& game) {
  TableState& s = game.state;
  Console& console = game.console;
  placeAtPrompt(game);
  playPromptTone(game);
  console.setColor(31, 0);
  console.printText("JOUEZ");
  console.setColor(7, 0);

  s.keyText = waitForAnswer(game, Question::play);
  s.action = stand;
  switch (s.keyText.empty() ? '\0' : s.keyText.front()) {
    case 'C':
    case 'c':
      s.action = takeCard;
      break;
    case 'D':
    case 'd':
      s.action = doubleDown;
      break;
    case 'P':
    case 'p':
      s.action = split;
      break;
    case '0':
      break;
    default:
      beep(game);
      return Step::playerPrompt;
  }
  placeAtPrompt(game);
  console.printLine("      ");

  switch (s.action) {
    case split:
      if (s.splitState > 0 || s.playerCardCount > 2) return refuse(game, "2 jeux impossibles", 18);
      // A pair is two cards of one rank: a ten and a king are no pair.
      if (s.deckRank[s.firstCardIndex] != s.deckRank[s.secondCardIndex])
        return refuse(game, "Pas de paires ", 24);
      return Step::splitHands;
    case doubleDown:
      if (s.playerCardCount != 2) return refuse(game, "Double impossible ", 22);
      s.stake[s.handIndex] *= 2;
      return Step::nextPlayerCard;
    case takeCard:
      return Step::nextPlayerCard;
    default:
      return Step::endOfHand;
  }
}

Step splitHands(Game& game) {
  TableState& s = game.state;
  s.splitState = 1;
  s.handTotal[mainHand] = s.handTotal[secondHand] = 0;
  s.softAces[mainHand] = s.softAces[secondHand] = 0;

  // The second card shows again as the first card of the second hand; its old image in the
  // main hand stays until the main hand's new second card covers it.
  s.handIndex = secondHand;
  s.cardRow = 19;
  s.cardCol = 2;
  s.cardIndex = s.secondCardIndex;
  drawCardFace(game);
  scoreSplitCard(game);

  s.handIndex = mainHand;
  s.stake[mainHand] = s.bet;
  s.cardIndex = s.firstCardIndex;
  scoreSplitCard(game);
  return Step::nextPlayerCardPlaced;
}

Step endOfHand(Game& game) {
  TableState& s = game.state;
  showHandTotal(game);
  s.remarkIndex = s.handTotal[s.handIndex] % 5;
  return s.splitState == 1 ? Step::secondSplitHand : Step::dealerTurn;
}

Step secondSplitHand(Game& game) {
  TableState& s = game.state;
  s.handIndex = secondHand;
  s.splitState = 2;
  s.playerCardCount = 2;
  // A double on the main hand must not end the second hand after its first new card.
  s.action = stand;
  return Step::nextPlayerCardPlaced;
}

Step fiveCardWin(Game& game) {
  game.console.placeCursor(9, 12);
  game.console.printLine("*Tu gagnes (5 cartes)*");
  return Step::payBonus;
}

}  // namespace blackjack
