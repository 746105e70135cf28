#include <gtest/gtest.h>

#include "base/TableState.h"
#include "cards/Deck.h"
#include "cards/Scoring.h"

namespace blackjack {
namespace {

// A bare state record with the deck built, in round 1.
struct Scored {
  Scored() {
    buildDeck(s);
    s.roundNumber = 1;
  }
  TableState s;
};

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
    scoreCard(t.s);
    EXPECT_EQ(t.s.cardPoints, c.points) << "slot " << c.slot;
    EXPECT_EQ(t.s.softAces, (ByHand{0, 0, 1 + c.softAcesAdded, 0})) << "slot " << c.slot;
  }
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
    scoreSplitCard(t.s);
    EXPECT_EQ(t.s.handTotal[mainHand], c.total) << "slot " << c.slot;
    EXPECT_EQ(t.s.softAces[mainHand], c.softAces) << "slot " << c.slot;
    EXPECT_EQ(t.s.playerCardCount, 2) << "slot " << c.slot;
  }
}

// Dealing the hand face up is the dealing test's; here the cards are only counted.
TEST(Scoring, AceFiveFiveAceConvertsOneSoftAceAtATime) {
  Scored t;
  t.s.handIndex = mainHand;
  for (int slot : {1, 5, 18, 14}) {
    t.s.cardIndex = slot;
    addCardToHand(t.s);
  }
  EXPECT_EQ(t.s.handTotal[mainHand], 32);
  EXPECT_EQ(t.s.softAces[mainHand], 2);
  convertSoftAce(t.s, mainHand);
  EXPECT_EQ(t.s.handTotal[mainHand], 22);
  EXPECT_EQ(t.s.softAces[mainHand], 1);
  convertSoftAce(t.s, mainHand);
  EXPECT_EQ(t.s.handTotal[mainHand], 12);
  EXPECT_EQ(t.s.softAces[mainHand], 0);
  EXPECT_EQ(t.s.handTotal[dealerHand], 0);
}

}  // namespace
}  // namespace blackjack
