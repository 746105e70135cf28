/*
 * Drives the game as a state machine: a step works on the shared Game and returns the next one,
 * and runUntil hands that back to runStep. startUp must come first, since it sets the balance, the
 * round number, the random seed and the deck that the rounds build on. A finished round returns to
 * startRound, and a bet that is not accepted leads to gameOver.
 */
#include "play/RunGame.h"

#include "cards/Deck.h"
#include "display/Layout.h"
#include "display/Table.h"
#include "game/Betting.h"
#include "game/Game.h"
#include "game/RoundWatcher.h"
#include "play/DealerTurn.h"
#include "play/OpeningDeal.h"
#include "play/PlayerTurn.h"

namespace blackjack {

namespace {

// Only the fields of one round are cleared; the balance, the round count, the deal marks, the
// sound setting and remarkIndex carry over.
Step startRound(Game& game) {
  TableState& s = game.state;
  // Raised before any card is dealt, because a reshuffle keeps out the cards whose mark equals the
  // current round. Counting from 1 also keeps a round's mark apart from 0, which means in the
  // pack.
  ++s.roundNumber;
  for (int hand : {dealerHand, secondHand, mainHand}) {
    s.softAces[hand] = 0;
    s.handTotal[hand] = 0;
  }
  s.dealerCardCount = 0;
  // A double left over from the last round would make afterPlayerCard end the new hand before its
  // first prompt.
  s.action = Action::stand;
  // A round that ends through payBonus does not pass afterSettlement, so a split may still be set
  // here.
  s.splitState = SplitState::none;
  s.insuranceOffered = 0;
  s.hideNextCard = 0;
  s.playerCardCount = 1;
  return Step::promptBet;
}

Step betStep(Game& game) {
  if (promptBet(game) != BetResult::accepted) return Step::gameOver;
  tell(game, BetAccepted{game.state.bet});
  return Step::openingDeal;
}

}  // namespace

void startUp(Game& game) {
  Console& console = game.console;
  TableState& s = game.state;
  console.setColor(normalColors);
  console.hideCursor();
  s.soundOn = 1;
  // F10 is armed before anything is drawn, so a press during the drawing already counts.
  game.wait.installSoundToggle();
  // A seed given in game makes the random sequence repeatable; otherwise the clock supplies one.
  game.random.seedRandom(game.seed ? *game.seed : game.clock.secondsOfMinute());
  console.clearScreen();
  drawTableFrame(console);
  drawHelpPanel(console);
  console.setColor(normalColors);
  console.placeCursor(7, 7);
  console.printText("BIENVENUE ...");
  console.printLine("BLACKJACK ");
  s.roundNumber = 0;
  s.balance = 0;
  s.drawMisses = 0;
  buildDeck(s);
}

Step runStep(Game& game, Step step) {
  switch (step) {
    case Step::startRound:
      return startRound(game);
    case Step::promptBet:
      return betStep(game);
    case Step::openingDeal:
      return openingDeal(game);
    case Step::nextPlayerCard:
      return nextPlayerCard(game);
    case Step::nextPlayerCardPlaced:
      return nextPlayerCardPlaced(game);
    case Step::playerNaturalCheck:
      return playerNaturalCheck(game);
    case Step::offerInsurance:
      return offerInsurance(game);
    case Step::dealerNaturalCheck:
      return dealerNaturalCheck(game);
    case Step::afterPlayerCard:
      return afterPlayerCard(game);
    case Step::playerPrompt:
      return playerPrompt(game);
    case Step::splitHands:
      return splitHands(game);
    case Step::endOfHand:
      return endOfHand(game);
    case Step::secondSplitHand:
      return secondSplitHand(game);
    case Step::fiveCardWin:
      return fiveCardWin(game);
    case Step::payBonus:
      return payBonus(game);
    case Step::dealerTurn:
      return dealerTurn(game);
    case Step::settleHand:
      return settleHand(game);
    case Step::winHand:
      return winHand(game);
    case Step::loseHand:
      return loseHand(game);
    case Step::afterSettlement:
      return afterSettlement(game);
    case Step::endRound:
      return endRound(game);
    case Step::gameOver:
      break;
  }
  // gameOver gives itself back, so the machine stays ended. The switch has no default, which lets
  // a compiler warn when a new Step lacks its case.
  return Step::gameOver;
}

Step runUntil(Game& game, Step from, Step stop) {
  Step step = from;
  // Tested before the step runs, so a call with `from` equal to `stop` returns at once. To play
  // one whole round, pass startRound to runStep first, then run from its result until startRound.
  while (step != stop && step != Step::gameOver) {
    game.wait.honourPending();
    step = runStep(game, step);
  }
  return step;
}

void runGame(Game& game) {
  startUp(game);
  runUntil(game, Step::startRound, Step::gameOver);
}

}  // namespace blackjack
