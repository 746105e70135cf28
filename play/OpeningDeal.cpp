#include "play/OpeningDeal.h"

#include <string>

#include "cards/Hands.h"
#include "cards/Scoring.h"
#include "display/CardFace.h"
#include "display/Layout.h"
#include "game/Game.h"
#include "game/RoundWatcher.h"
#include "play/Dealing.h"
#include "rules/Hand.h"
#include "rules/Settlement.h"
#include "sound/Tones.h"

namespace blackjack {

namespace {

bool holdsNatural(const TableState& s, int hand) {
  return isNatural(handValue(s, hand));
}

// A pair of aces is no natural: one of them counts 1 from here on.
void reducePairOfAces(TableState& s, int hand) {
  if (isPairOfAces(handValue(s, hand))) convertSoftAce(s, hand);
}

}  // namespace

Step openingDeal(Game& game) {
  TableState& s = game.state;
  s.dealerCardCount = 1;
  positionCard(s);
  dealCard(game);
  if (isAce(s.deckRank[s.cardIndex])) s.insuranceOffered = 1;

  s.hideNextCard = 1;
  s.dealerCardCount = 2;
  positionCard(s);
  dealCard(game);
  s.holeCardIndex = s.cardIndex;

  s.handIndex = mainHand;
  s.playerCardCount = 1;
  positionCard(s);
  dealCard(game);
  s.firstCardIndex = s.cardIndex;

  // The hole card's tone sounds, then its back is drawn.
  playHoleCardTone(game.speaker, s.soundOn);
  drawCardBack(game.console);
  return Step::nextPlayerCard;
}

Step playerNaturalCheck(Game& game) {
  TableState& s = game.state;
  reducePairOfAces(s, mainHand);
  if (!holdsNatural(s, mainHand)) return Step::offerInsurance;
  // A natural is paid at once, whatever the dealer holds.
  game.console.placeCursor(s.cardRow + promptOffsetRow, s.cardCol + promptOffsetCol);
  game.console.printLine(
      "\xFE"
      "BLACKJACK"
      "\xFE");
  game.console.placeCursor(messageRow, 10);
  game.console.printLine("J'ai encore perdu  !");
  tell(game, Natural{mainHand});
  return Step::payBonus;
}

Step payBonus(Game& game) {
  TableState& s = game.state;
  revealHoleCard(game);
  const float paid = bonusPaid(s.playerCardCount) * s.bet;
  s.balance += paid;
  tell(game, HandSettled{s.handIndex, HandResult::win, paid});
  return Step::endRound;
}

Step offerInsurance(Game& game) {
  TableState& s = game.state;
  Console& console = game.console;
  if (s.insuranceOffered == 0) return Step::dealerNaturalCheck;

  console.placeCursor(messageRow, 15);
  console.printSpaces(22);
  console.placeCursor(messageRow, 15);
  playPromptTone(game.speaker, s.soundOn);
  console.printText("Assurance ");
  console.setColor(promptColors);
  console.printText("?");
  console.setColor(normalColors);

  // Every key answers it: any but O refuses.
  const Choice choice = waitForChoice(game, Question::insurance).value_or(Choice::refuseInsurance);
  tell(game, Answered{Question::insurance, choice, false});
  console.placeCursor(messageRow, playCol);
  console.printLine(std::string(playWidth, ' '));

  if (choice != Choice::takeInsurance) {
    tell(game, InsuranceSettled{false, false});
    return Step::dealerNaturalCheck;
  }

  // Insurance is a bet that the dealer holds a natural: it costs half the bet and pays 2 to 1,
  // so it is won only against an ace and a ten-valued card, and a pair of aces loses it.
  const bool won = holdsNatural(s, dealerHand);
  s.balance += (won ? insuranceWonPaid : insuranceLostPaid) * s.bet;
  console.placeCursor(messageRow, 8);
  console.printText(won ? "Gagne ! $" : " ...     $");
  console.printNumber(insuranceCost * s.bet);
  console.printLine("en assurant  ");
  tell(game, InsuranceSettled{true, won});
  return Step::dealerNaturalCheck;
}

Step dealerNaturalCheck(Game& game) {
  TableState& s = game.state;
  game.wait.pause(game.shortWait());
  reducePairOfAces(s, dealerHand);
  if (!holdsNatural(s, dealerHand)) return Step::afterPlayerCard;
  // The bell of the announcement sounds the beep whatever soundOn says.
  game.console.placeCursor(messageRow, 22);
  game.console.printLine("\xFE\xFEJ'ai un BLACKJACK\x07");
  tell(game, Natural{dealerHand});
  revealHoleCard(game);
  s.handIndex = mainHand;
  return Step::loseHand;
}

}  // namespace blackjack
