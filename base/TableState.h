#pragma once

// base/, the bottom layer: what every layer shares and none owns (the clock and its time,
// keys, the random source, this state record). It includes no other folder.

#include <array>

#include "base/DeckSize.h"
#include "base/Key.h"

namespace blackjack {

// Hand indices: every "by hand" array below has one entry per index (entry 0 is unused).
inline constexpr int dealerHand = 1;
inline constexpr int secondHand = 2;  // the player's second hand, after a split
inline constexpr int mainHand = 3;    // the player's main hand

using ByHand = std::array<int, 4>;
using BySlot = std::array<int, deckSize + 1>;  // deck slots 1..52

// The player's last choice at the "JOUEZ" prompt.
enum class Action { stand, takeCard, doubleDown, split };

// How far a split has come: none; its main hand in play; its second hand in play, and then
// waiting for its settlement.
enum class SplitState { none, mainHandInPlay, secondHandInPlay };

// The whole state of the game, one record alive from start-up to the end. Every subsystem
// works on the fields it owns; working values of a single operation live in that operation.
struct TableState {
  int soundOn = 1;               // 1: the two tones are played (the beep always sounds)
  int roundNumber = 0;           // rounds started; the deal mark of every card dealt in this round
  float balance = 0;             // the player's net result in betting units (negative: behind)
  int drawMisses = 0;            // picks of the current draw that hit a dealt slot; 0 between draws
  BySlot deckRank{};             // rank 1..13 of each slot, fixed by buildDeck
  BySlot dealtInRound{};         // round in which the slot was dealt; 0 while it is in the pack
  int handIndex = 0;             // the hand being worked on
  ByHand softAces{};             // aces of each hand still counted as 11
  ByHand handTotal{};            // point total of each hand
  std::array<float, 4> stake{};  // amount at stake on the player's hands 2 and 3
  float bet = 0;                 // the last bet line read; once accepted, this round's bet
  int dealerCardCount = 0;       // dealer cards dealt so far
  int playerCardCount = 1;       // cards in the player's hand being played, the next one included
  Action action = Action::stand;             // the player's last choice
  SplitState splitState = SplitState::none;  // how far this round's split has come
  int insuranceOffered = 0;                  // the dealer's up card is an ace
  int hideNextCard = 0;     // the next card dealt is scored but not drawn (the hole card)
  int cardIndex = 0;        // slot of the card being dealt, scored or drawn
  int cardPoints = 0;       // points of the card scored last (an ace 11)
  int holeCardIndex = 0;    // slot of the dealer's face-down card
  int firstCardIndex = 0;   // slot of the player's first card of the round
  int secondCardIndex = 0;  // slot of the player's latest card while no split is in play
  int cardRow = 0;          // top screen row of the card being drawn
  int cardCol = 0;          // left screen column of the card being drawn
  Key keyText;              // the last key read by waitKey
  int remarkIndex = 0;      // player's total at the end of a hand, modulo 5; kept across rounds
};

}  // namespace blackjack
