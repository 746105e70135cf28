// Start-up, the round start and rounds in a row through runGame.

#include <gtest/gtest.h>

#include <tuple>

#include "play/PlayTable.h"

namespace blackjack::testing {
namespace {

TEST(StartUp, SeedsFromTheClockSecondsOrTheGivenSeed) {
  PlayTable fromClock;
  fromClock.clock.seconds = 37;
  startUp(fromClock.game);
  EXPECT_EQ(fromClock.random.seeds, std::vector<std::int64_t>{37});

  // A given seed takes the place of the clock: the 37 seconds set below must not reach the
  // generator, which is seeded once either way.
  PlayTable seeded(GameOptions{.seed = 123456});
  seeded.clock.seconds = 37;
  startUp(seeded.game);
  EXPECT_EQ(seeded.random.seeds, std::vector<std::int64_t>{123456});
}

TEST(StartUp, WelcomeLineStandsUntilTheFirstBetPrompt) {
  PlayTable t;
  startUp(t.game);
  EXPECT_EQ(t.text(7, 7, 23), "BIENVENUE ...BLACKJACK ");
  EXPECT_FALSE(t.game.console.cursorVisible());
  EXPECT_EQ(t.state().roundNumber, 0);

  // No key is scripted, so the run ends in ScriptEnded at the bet prompt and not at gameOver. By
  // then the round is counted and the welcome line blanked.
  EXPECT_THROW(runUntil(t.game, Step::startRound, Step::gameOver), ScriptEnded);
  EXPECT_EQ(t.text(7, 7, 23), std::string(23, ' '));
  EXPECT_EQ(t.state().roundNumber, 1);
}

TEST(StartUp, F10DuringStartUpAlreadyTurnsTheSoundOff) {
  PlayTable t;
  t.input.typeAt(Micros{0}, keys::f10);
  EXPECT_THROW(runGame(t.game), ScriptEnded);
  EXPECT_EQ(t.state().soundOn, 0);
  EXPECT_TRUE(t.tones.sounds.empty()) << "the bet prompt's tone played with the sound off";
}

// The tuple holds references, so it is good only while its state lives. A field missing from this
// list is not compared, so a new TableState field has to be added here too.
auto fields(const TableState& s) {
  return std::tie(s.soundOn, s.roundNumber, s.balance, s.drawMisses, s.deckRank, s.dealtInRound,
                  s.handIndex, s.softAces, s.handTotal, s.stake, s.bet, s.dealerCardCount,
                  s.playerCardCount, s.action, s.splitState, s.insuranceOffered, s.hideNextCard,
                  s.cardIndex, s.cardPoints, s.holeCardIndex, s.firstCardIndex, s.secondCardIndex,
                  s.cardRow, s.cardCol, s.keyText, s.remarkIndex);
}

TEST(StartRound, CountsTheRoundAndClearsOnlyTheRoundsFields) {
  PlayTable t;
  TableState& s = t.game.state;
  // The state a split round with a double leaves behind.
  s.soundOn = 0;
  s.roundNumber = 4;
  s.balance = -7.5f;
  s.drawMisses = 0;
  s.deckRank[7] = 7;
  s.dealtInRound[7] = 4;
  s.handIndex = 2;
  s.softAces = {0, 1, 1, 1};
  s.handTotal = {0, 17, 22, 13};
  s.stake = {0, 0, 10, 20};
  s.bet = 10;
  s.dealerCardCount = 3;
  s.playerCardCount = 4;
  s.action = Action::doubleDown;
  s.splitState = SplitState::secondHandInPlay;
  s.insuranceOffered = 1;
  s.hideNextCard = 1;
  s.cardIndex = 9;
  s.cardPoints = 9;
  s.holeCardIndex = 30;
  s.firstCardIndex = 21;
  s.secondCardIndex = 34;
  s.cardRow = 19;
  s.cardCol = 14;
  s.keyText = keys::returnKey;
  s.remarkIndex = 3;

  // A copy taken before the step runs: what is not overwritten below, such as the balance of -7.5,
  // the stakes and the deck's marks, must come through unchanged.
  TableState expected = s;
  expected.roundNumber = 5;
  expected.softAces = {0, 0, 0, 0};
  expected.handTotal = {0, 0, 0, 0};
  expected.dealerCardCount = 0;
  expected.action = Action::stand;
  expected.splitState = SplitState::none;
  expected.insuranceOffered = 0;
  expected.hideNextCard = 0;
  // The player's count restarts at 1, unlike the dealer's, which restarts at 0.
  expected.playerCardCount = 1;

  EXPECT_EQ(runStep(t.game, Step::startRound), Step::promptBet);
  EXPECT_EQ(fields(s), fields(expected));
}

TEST(Rounds, BalanceAndRemarkCarryOverAndFinEndsTheGame) {
  PlayTable t;
  // Round 1: a stand on 18 wins and leaves remarkIndex 3.
  t.bet(10, {spade(10), heart(7), diamond(10), club(8)});
  t.input.type("\r");
  // Round 2: a dealer natural takes the bet with the remark of index 3.
  t.bet(20, {spade(13), heart(1), diamond(9), club(7)});
  t.input.type("FIN\r");

  runGame(t.game);

  // Round 1 wins 10 with 18 against 17, round 2 loses 20 to king and ace: 10 - 20 = -10.
  EXPECT_FLOAT_EQ(t.state().balance, -10);
  // FIN is typed at the third bet prompt, when that round has already been counted.
  EXPECT_EQ(t.state().roundNumber, 3);
  EXPECT_EQ(t.log.messages,
            (std::vector<std::string>{"12:Quel veinard .", "12:Je vais vous plumer  !!!"}));
  EXPECT_EQ(t.state().dealtInRound[spade(10)], 1);
  EXPECT_EQ(t.state().dealtInRound[heart(1)], 2);
  EXPECT_EQ(t.random.left(), 0u);
}

TEST(Rounds, RefusedBetStartsNoRound) {
  PlayTable t;
  t.input.type("0\r");
  t.bet(10, {spade(10), heart(7), spade(1), diamond(13)});
  t.input.type("FIN\r");

  runGame(t.game);

  EXPECT_EQ(t.state().roundNumber, 2);
  EXPECT_EQ(t.state().dealtInRound[spade(1)], 1);
  // Ace and king against 17 pay one and a half times the bet: 10 * 1.5 = 15.
  EXPECT_FLOAT_EQ(t.state().balance, 15);
}

TEST(Rounds, DeckRunsDownAcrossRoundsAndReshuffles) {
  PlayTable t;
  t.bet(10, {spade(10), heart(7), diamond(10), club(8)});
  t.input.type("\r");
  // Round 2: the ten of spades is still out, so the pick misses; fifty misses on the hole
  // card bring the earlier round's cards back.
  t.bet(10, {spade(10), spade(9)});
  // The miss on the up card is not among these fifty, as the count starts anew for each card. The
  // ten of diamonds went out in round 1, so it misses until the reshuffle.
  for (int miss = 0; miss < 50; ++miss)
    t.deal({diamond(10)});
  // The hole card, then the player's two: the dealer has 9 + 10 = 19 against 7 + 10 = 17, which
  // loses the 10 won in round 1.
  t.deal({spade(10), heart(7), diamond(10)});
  t.input.type("\rFIN\r");

  runGame(t.game);

  EXPECT_EQ(t.log.messages, (std::vector<std::string>{"12:Quel veinard .", "18:*Je melange  *",
                                                      "12:Pas de Chance !"}));
  EXPECT_FLOAT_EQ(t.state().balance, 0);
  EXPECT_EQ(t.state().dealtInRound[spade(10)], 2);
  // On the table during the reshuffle, the nine keeps its mark of round 2, while the eight of
  // clubs from round 1 goes back to 0.
  EXPECT_EQ(t.state().dealtInRound[spade(9)], 2);
  EXPECT_EQ(t.state().dealtInRound[club(8)], 0);
  EXPECT_EQ(t.random.left(), 0u);
}

}  // namespace
}  // namespace blackjack::testing
