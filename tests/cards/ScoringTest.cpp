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

// One card scored by its rank alone: an ace is one more soft ace of that hand, nothing else.
TEST(Scoring, ScoreCardCountsTheSoftAceOfItsHandAlone) {
  for (int rank : {1, 5, 13}) {
    Scored t;
    t.s.handTotal = {0, 4, 5, 6};
    EXPECT_EQ(scoreCard(t.s, dealerHand, rank), rank == 1 ? 11 : rank == 5 ? 5 : 10);
    EXPECT_EQ(t.s.softAces, (ByHand{0, rank == 1 ? 1 : 0, 0, 0})) << "rank " << rank;
    EXPECT_EQ(t.s.handTotal, (ByHand{0, 4, 5, 6})) << "rank " << rank;
  }
}

// One card into one hand of the record: only that hand's entries move.
TEST(Scoring, CardGoesOntoItsHandAlone) {
  struct Case {
    int rank;
    int points;
    int softAcesAdded;
  };
  const Case cases[] = {{2, 2, 0}, {9, 9, 0}, {10, 10, 0}, {13, 10, 0}, {1, 11, 1}};
  for (const auto& c : cases) {
    Scored t;
    t.s.handTotal = {0, 4, 5, 6};
    t.s.softAces = {0, 0, 1, 0};
    EXPECT_EQ(addCardToHand(t.s, secondHand, c.rank), c.points) << "rank " << c.rank;
    EXPECT_EQ(t.s.handTotal, (ByHand{0, 4, 5 + c.points, 6})) << "rank " << c.rank;
    EXPECT_EQ(t.s.softAces, (ByHand{0, 0, 1 + c.softAcesAdded, 0})) << "rank " << c.rank;
  }
}

TEST(Scoring, SplitCardRestartsTheHand) {
  struct Case {
    int rank;
    int total;
    int softAces;
  };
  for (const Case& c : {Case{13, 10, 0}, Case{1, 11, 1}}) {
    Scored t;
    t.s.handTotal[mainHand] = 15;
    t.s.playerCardCount = 3;
    EXPECT_EQ(scoreSplitCard(t.s, mainHand, c.rank), c.total) << "rank " << c.rank;
    EXPECT_EQ(t.s.handTotal[mainHand], c.total) << "rank " << c.rank;
    EXPECT_EQ(t.s.softAces[mainHand], c.softAces) << "rank " << c.rank;
    EXPECT_EQ(t.s.playerCardCount, 2) << "rank " << c.rank;
  }
}

// Dealing the hand face up is the dealing test's; here the cards are only counted.
TEST(Scoring, AceFiveFiveAceConvertsOneSoftAceAtATime) {
  Scored t;
  for (int rank : {1, 5, 5, 1})
    addCardToHand(t.s, mainHand, rank);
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
