#pragma once

namespace blackjack {

// The steps of a round. Each step does its work on the game and names the step that follows,
// so rounds never grow the stack and a test can stop the machine at any step.
enum class Step {
  startRound,
  promptBet,
  openingDeal,
  nextPlayerCard,
  nextPlayerCardPlaced,  // nextPlayerCard entered at its step 2, the count already set
  playerNaturalCheck,
  offerInsurance,
  dealerNaturalCheck,
  afterPlayerCard,
  playerPrompt,
  splitHands,
  endOfHand,
  secondSplitHand,
  fiveCardWin,
  payBonus,
  dealerTurn,
  settleHand,
  winHand,
  loseHand,
  afterSettlement,
  endRound,
  gameOver,
};

}  // namespace blackjack
