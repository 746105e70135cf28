#include <gtest/gtest.h>

#include "cards/Deck.h"
#include "cards/Scoring.h"
#include "support/TestTable.h"

namespace blackjack {
namespace {

using testing::TestTable;

struct Scored : TestTable {
  Scored() {
    buildDeck(game);
    game.state.roundNumber = 1;
  }
  TableState& s = game.state;
};

// A card face is drawn in inverse colours; the cell model keeps no glyph for an undrawn one.
bool faceShownAt(const TestTable& t, int cardRow, int cardCol) {
  return t.cell(cardRow - 1, cardCol + 2).bg == 7 && t.cell(cardRow + 5, cardCol + 6).bg == 7;
}

TEST(Scoring, CardPointsByRank) {
  struct Case {
    int slot;
    int points;
    int softAcesAdded;
  };
  const Case cases[] = {
      {2, 2, 0},   {9, 9, 0},   {10, 10, 0}, {11, 10, 0}, {12, 10, 0}, {13, 10, 0},
      {23, 10, 0}, {26, 10, 0}, {1, 11, 1},  {14, 11, 1}, {40, 11, 1},
  };
  for (const auto& c : cases) {
    Scored t;
    t.s.handIndex = secondHand;
    t.s.softAces = {0, 0, 1, 0};
    t.s.cardIndex = c.slot;
    scoreCard(t.game);
    EXPECT_EQ(t.s.cardPoints, c.points) << "slot " << c.slot;
    EXPECT_EQ(t.s.softAces, (ByHand{0, 0, 1 + c.softAcesAdded, 0})) << "slot " << c.slot;
  }
}

TEST(Scoring, HoleCardCountsAtOnceButOnlyTheNextCardIsDrawn) {
  Scored t;
  t.s.handIndex = dealerHand;
  t.s.hideNextCard = 1;
  t.s.cardRow = 3;
  t.s.cardCol = 8;
  t.random.slots({27, 52});  // an ace face down, then a king
  dealCard(t.game);
  EXPECT_EQ(t.s.cardIndex, 27);
  EXPECT_EQ(t.s.dealtInRound[27], 1);
  EXPECT_EQ(t.s.handTotal[dealerHand], 11);
  EXPECT_EQ(t.s.softAces[dealerHand], 1);
  EXPECT_EQ(t.s.hideNextCard, 0);
  EXPECT_FALSE(faceShownAt(t, 3, 8));

  t.s.cardCol = 14;
  dealCard(t.game);
  EXPECT_EQ(t.s.handTotal[dealerHand], 21);
  EXPECT_EQ(t.s.cardPoints, 10);
  EXPECT_TRUE(faceShownAt(t, 3, 14));
}

TEST(Scoring, SplitCardRestartsTheHand) {
  struct Case {
    int slot;
    int total;
    int softAces;
  };
  for (const Case& c : {Case{13, 10, 0}, Case{27, 11, 1}}) {
    Scored t;
    t.s.handIndex = mainHand;
    t.s.handTotal[mainHand] = 15;
    t.s.playerCardCount = 3;
    t.s.cardIndex = c.slot;
    scoreSplitCard(t.game);
    EXPECT_EQ(t.s.handTotal[mainHand], c.total) << "slot " << c.slot;
    EXPECT_EQ(t.s.softAces[mainHand], c.softAces) << "slot " << c.slot;
    EXPECT_EQ(t.s.playerCardCount, 2) << "slot " << c.slot;
  }
}

TEST(Scoring, AceFiveFiveAceConvertsOneSoftAceAtATime) {
  Scored t;
  t.s.handIndex = mainHand;
  t.s.cardRow = 11;
  for (int slot : {1, 5, 18, 14}) {
    t.random.slots({slot});
    t.s.cardCol += 6;
    dealCard(t.game);
    EXPECT_TRUE(faceShownAt(t, 11, t.s.cardCol)) << "slot " << slot;
  }
  EXPECT_EQ(t.s.handTotal[mainHand], 32);
  EXPECT_EQ(t.s.softAces[mainHand], 2);
  convertSoftAce(t.game, mainHand);
  EXPECT_EQ(t.s.handTotal[mainHand], 22);
  EXPECT_EQ(t.s.softAces[mainHand], 1);
  convertSoftAce(t.game, mainHand);
  EXPECT_EQ(t.s.handTotal[mainHand], 12);
  EXPECT_EQ(t.s.softAces[mainHand], 0);
  EXPECT_EQ(t.s.handTotal[dealerHand], 0);
}

}  // namespace
}  // namespace blackjack
