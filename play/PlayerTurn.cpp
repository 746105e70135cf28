/*
 * Takes the player's hands from the second card to their end, as steps that return the step to
 * follow. A dealt card leads through the natural checks to afterPlayerCard and then to the prompt,
 * round and round until the hand stands, busts, is doubled or wins on five cards. After a split
 * the main hand is finished first, then the second hand takes the same path. The state between
 * steps lies in handIndex, splitState, action and playerCardCount.
 */
#include "play/PlayerTurn.h"

#include <optional>
#include <string>
#include <string_view>

#include "cards/Hands.h"
#include "cards/Scoring.h"
#include "display/Layout.h"
#include "display/Table.h"
#include "game/Game.h"
#include "game/RoundWatcher.h"
#include "play/Dealing.h"
#include "rules/Hand.h"
#include "rules/Settlement.h"
#include "sound/Tones.h"

namespace blackjack {

namespace {

// Why the game refuses the choice just made, and how many blanks take the message away.
struct Refusal {
  std::string_view text;
  // Must be at least the length of text, or its tail stays on the message row: "2 jeux
  // impossibles" has 18 characters and takes 18 blanks.
  int blanks = 0;
};

std::optional<Refusal> refusalOf(const TableState& s) {
  switch (s.action) {
    case Action::split:
      if (!maySplit(s.splitState != SplitState::none, s.playerCardCount))
        return Refusal{"2 jeux impossibles", 18};
      if (!isPair(s.deckRank[s.firstCardIndex], s.deckRank[s.secondCardIndex]))
        return Refusal{"Pas de paires ", 24};
      break;
    case Action::doubleDown:
      if (!mayDouble(s.playerCardCount)) return Refusal{"Double impossible ", 22};
      break;
    case Action::takeCard:
    case Action::stand:
      break;
  }
  return std::nullopt;
}

// A refused choice stays on the message row for one pause, is blanked, and the prompt comes
// back.
Step refuse(Game& game, const Refusal& refusal) {
  game.console.placeCursor(messageRow, 22);
  game.console.printLine(refusal.text);
  game.pause();
  game.console.placeCursor(messageRow, 22);
  game.console.printLine(std::string(static_cast<std::size_t>(refusal.blanks), ' '));
  return Step::playerPrompt;
}

// The prompt stands beside the last card dealt.
void placeAtPrompt(Game& game) {
  game.console.placeCursor(game.state.cardRow + promptOffsetRow,
                           game.state.cardCol + promptOffsetCol);
}

}  // namespace

Step nextPlayerCard(Game& game) {
  ++game.state.playerCardCount;
  return nextPlayerCardPlaced(game);
}

Step nextPlayerCardPlaced(Game& game) {
  TableState& s = game.state;
  positionCard(s);
  dealCard(game);
  // A split hand skips playerNaturalCheck, so 21 on its two cards earns no natural bonus and is
  // played on.
  if (s.splitState != SplitState::none) return Step::dealerNaturalCheck;
  s.secondCardIndex = s.cardIndex;
  // The dealer still holds the two cards that were checked before, so for a third or later card
  // dealerNaturalCheck just waits and passes on to afterPlayerCard.
  if (s.playerCardCount > 2) return Step::dealerNaturalCheck;
  return Step::playerNaturalCheck;
}

Step afterPlayerCard(Game& game) {
  TableState& s = game.state;
  const int h = s.handIndex;
  // Aces go down before the bust test: an ace, a 6 and a 9 come in as 26 with one soft ace and
  // become 16 with none.
  setHandValue(s, h, softAcesCountedDown(handValue(s, h)));
  if (isBust(s.handTotal[h])) {
    game.console.placeCursor(messageRow, 16);
    game.console.printLine("Vous sautez!");
    return Step::endOfHand;
  }
  // action still holds the choice from the prompt, so a doubled hand ends after its one new card.
  if (s.action == Action::doubleDown) return Step::endOfHand;
  if (winsOnFiveCards(s.playerCardCount, s.handTotal[h])) return Step::fiveCardWin;
  return Step::playerPrompt;
}

Step playerPrompt(Game& game) {
  TableState& s = game.state;
  Console& console = game.console;
  placeAtPrompt(game);
  playPromptTone(game.speaker, s.soundOn);
  console.setColor(promptColors);
  console.printText("JOUEZ");
  console.setColor(normalColors);

  const std::optional<Choice> choice = waitForChoice(game, Question::play);
  s.action = choice ? actionOf(*choice) : Action::stand;
  // Without a choice the step returns itself, which draws the prompt again; the watcher is told
  // nothing.
  if (!choice) {
    beep(game.speaker);
    return Step::playerPrompt;
  }
  placeAtPrompt(game);
  console.printLine("      ");

  const std::optional<Refusal> refusal = refusalOf(s);
  tell(game, Answered{Question::play, *choice, refusal.has_value()});
  if (refusal) return refuse(game, *refusal);
  switch (s.action) {
    case Action::split:
      return Step::splitHands;
    case Action::doubleDown:
      // Only the stake doubles: a bet of 10 is settled as 20, while s.bet stays 10.
      s.stake[s.handIndex] *= 2;
      tell(game, Doubled{s.handIndex});
      return Step::nextPlayerCard;
    case Action::takeCard:
      return Step::nextPlayerCard;
    case Action::stand:
      break;
  }
  return Step::endOfHand;
}

Step splitHands(Game& game) {
  TableState& s = game.state;
  s.splitState = SplitState::mainHandInPlay;
  // The pair's count is dropped and its cards are scored again one by one; for two aces
  // playerNaturalCheck had already counted one of them as 1.
  s.handTotal[mainHand] = s.handTotal[secondHand] = 0;
  s.softAces[mainHand] = s.softAces[secondHand] = 0;
  tell(game, PairSplit{});

  // The second card shows again as the first card of the second hand; its old image in the
  // main hand stays until the main hand's new second card covers it.
  s.handIndex = secondHand;
  s.cardRow = secondHandRow;
  s.cardCol = cardColOf(1);
  s.cardIndex = s.secondCardIndex;
  showCard(game);
  s.cardPoints = scoreSplitCard(s, secondHand, s.deckRank[s.cardIndex]);

  s.handIndex = mainHand;
  s.stake[mainHand] = s.bet;
  s.cardIndex = s.firstCardIndex;
  s.cardPoints = scoreSplitCard(s, mainHand, s.deckRank[s.cardIndex]);
  // playerCardCount is still 2 from the pair, so the new card takes the second place;
  // nextPlayerCard would raise it to 3.
  return Step::nextPlayerCardPlaced;
}

Step endOfHand(Game& game) {
  TableState& s = game.state;
  showHandTotal(game.console, s.cardRow, s.cardCol, s.handTotal[s.handIndex]);
  s.remarkIndex = s.handTotal[s.handIndex] % 5;
  return s.splitState == SplitState::mainHandInPlay ? Step::secondSplitHand : Step::dealerTurn;
}

Step secondSplitHand(Game& game) {
  TableState& s = game.state;
  s.handIndex = secondHand;
  s.splitState = SplitState::secondHandInPlay;
  s.playerCardCount = 2;
  // A double on the main hand must not end the second hand after its first new card.
  s.action = Action::stand;
  return Step::nextPlayerCardPlaced;
}

Step fiveCardWin(Game& game) {
  game.console.placeCursor(messageRow, 12);
  game.console.printLine("*Tu gagnes (5 cartes)*");
  tell(game, FiveCardWin{game.state.handIndex});
  // With playerCardCount at 5 or more, payBonus pays twice the bet instead of 1.5 times, and the
  // dealer does not play.
  return Step::payBonus;
}

}  // namespace blackjack
