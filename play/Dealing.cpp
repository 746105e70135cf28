/*
 * Puts cards on the table one at a time: the hand and its card count give a position, then the
 * drawn card is scored and shown there. A caller sets handIndex and the count, then calls
 * positionCard before dealCard, because the deal uses whatever cardRow and cardCol hold. The drawn
 * slot stays in cardIndex, where the round's steps pick it up afterwards.
 */
#include "play/Dealing.h"

#include "cards/Deck.h"
#include "cards/Scoring.h"
#include "display/CardFace.h"
#include "display/Layout.h"
#include "game/Game.h"
#include "game/RoundWatcher.h"

namespace blackjack {

namespace {

// The dealer gathers the pack again and says so on the message row for one pause.
void announceReshuffle(Game& game) {
  tell(game, PackGathered{});
  game.console.placeCursor(messageRow, 18);
  game.console.printLine("*Je melange  *");
  game.pause();
  game.console.placeCursor(messageRow, 18);
  game.console.printLine("                 ");
}

}  // namespace

CardPlace cardPlace(int hand, int count) {
  const int row = hand == dealerHand   ? dealerCardRow
                  : hand == secondHand ? secondHandRow
                                       : mainHandRow;
  return {row, cardColOf(count)};
}

void positionCard(TableState& s) {
  // The two player hands share playerCardCount, so it must already describe the hand in handIndex.
  const int count = s.handIndex == dealerHand ? s.dealerCardCount : s.playerCardCount;
  const CardPlace place = cardPlace(s.handIndex, count);
  s.cardRow = place.row;
  s.cardCol = place.col;
}

void dealCard(Game& game) {
  TableState& s = game.state;
  s.cardIndex = drawCard(s, game.random, [&game] { announceReshuffle(game); });
  s.cardPoints = addCardToHand(s, s.handIndex, s.deckRank[s.cardIndex]);
  // The dealer's hole card counts at once but stays face down; its back is drawn apart.
  if (s.hideNextCard != 0) {
    s.hideNextCard = 0;
    // Rank 0 stands for the face-down card, so the watcher first learns its rank from
    // revealHoleCard.
    tell(game, CardDealt{s.handIndex, 0, false});
    return;
  }
  showCard(game);
  tell(game, CardDealt{s.handIndex, s.deckRank[s.cardIndex], true});
}

void showCard(Game& game) {
  const TableState& s = game.state;
  drawCardFace(game.console, s.cardRow, s.cardCol, s.cardIndex,
               s.deckRank[static_cast<std::size_t>(s.cardIndex)]);
}

void revealHoleCard(Game& game) {
  TableState& s = game.state;
  s.cardIndex = s.holeCardIndex;
  s.cardRow = dealerCardRow;
  s.cardCol = holeCardCol;
  showCard(game);
  tell(game, HoleCardTurned{s.deckRank[s.cardIndex]});
}

}  // namespace blackjack
