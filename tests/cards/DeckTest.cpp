#include <gtest/gtest.h>

#include <cmath>

#include "base/TableState.h"
#include "cards/Deck.h"
#include "support/Fakes.h"

namespace blackjack {
namespace {

using testing::RiggedRandom;

// The deck on a bare state record and a rigged random source; the draw counts the times it
// gathers the pack.
struct BareDeck {
  int draw() {
    return drawCard(state, random, [this] { ++gathered; });
  }

  TableState state;
  RiggedRandom random;
  int gathered = 0;
};

TEST(Deck, FreshDeckRunsAceToKingFourTimesWithEverySlotInThePack) {
  TableState s;
  s.dealtInRound.fill(3);
  buildDeck(s);
  for (int slot : {1, 14, 27, 40})
    EXPECT_EQ(s.deckRank[slot], 1) << "slot " << slot;
  for (int slot : {13, 26, 39, 52})
    EXPECT_EQ(s.deckRank[slot], 13) << "slot " << slot;
  for (int slot = 1; slot <= deckSize; ++slot) {
    EXPECT_EQ(s.deckRank[slot], (slot - 1) % 13 + 1) << "slot " << slot;
    EXPECT_EQ(s.dealtInRound[slot], 0) << "slot " << slot;
  }
}

// Round 3 is being dealt: slots 1..46 went out in round 2, slots 47..49 are on the table now
// (the dealer's face-down card among them), 50..52 are still in the pack.
constexpr int thisRound = 3;
constexpr int firstOnTable = 47;
constexpr int lastOnTable = 49;
constexpr int firstInPack = 50;

struct DrawCase {
  const char* name;
  int earlierMisses;  // picks of round 2's cards
  int tableMisses;    // picks of this round's cards, after the earlier misses
  bool zeroPick;      // a pick of 0 just before the last pick
  int lastPick;
  int reshuffles;
};

TEST(Deck, DrawCountsMissesAndReshufflesOnTheFiftieth) {
  const DrawCase cases[] = {
      {"a 0 is picked again", 0, 0, true, firstInPack, 0},
      {"49 misses then a free card", 49, 0, false, firstInPack, 0},
      {"a 0 after 49 misses is no 50th miss", 49, 0, true, firstInPack, 0},
      {"this round's cards count as misses too", 20, 29, false, 52, 0},
      {"the 50th miss reshuffles; this round's cards stay out", 50, 1, false, 5, 1},
      {"50 further misses reshuffle again", 50, 50, false, 5, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BareDeck t;
    TableState& s = t.state;
    buildDeck(s);
    for (int slot = 1; slot < firstOnTable; ++slot)
      s.dealtInRound[slot] = thisRound - 1;
    for (int slot = firstOnTable; slot <= lastOnTable; ++slot)
      s.dealtInRound[slot] = thisRound;
    s.roundNumber = thisRound;
    for (int k = 0; k < c.earlierMisses; ++k)
      t.random.slots({1 + k % (firstOnTable - 1)});
    for (int k = 0; k < c.tableMisses; ++k)
      t.random.slots({firstOnTable + k % 3});
    if (c.zeroPick) t.random.slots({0});
    t.random.slots({c.lastPick});

    EXPECT_EQ(t.draw(), c.lastPick);

    EXPECT_EQ(t.random.left(), 0u);
    EXPECT_EQ(s.dealtInRound[c.lastPick], thisRound);
    EXPECT_EQ(s.drawMisses, 0);
    for (int slot = firstOnTable; slot <= lastOnTable; ++slot)
      EXPECT_EQ(s.dealtInRound[slot], thisRound) << "slot " << slot;
    if (c.reshuffles > 0) {
      for (int slot = 1; slot < firstOnTable; ++slot) {
        if (slot != c.lastPick) {
          EXPECT_EQ(s.dealtInRound[slot], 0) << "slot " << slot;
        }
      }
    }
    // Each reshuffle is told once, for the dealer to say so (the dealing test shows how).
    EXPECT_EQ(t.gathered, c.reshuffles);
  }
}

TEST(Deck, PicksSpanTheWholeUnitInterval) {
  BareDeck t;
  buildDeck(t.state);
  t.state.roundNumber = 1;
  // The lowest value picks 0 and is picked again; the highest is the last slot.
  t.random.values({0.0, std::nextafter(1.0, 0.0)});
  EXPECT_EQ(t.draw(), deckSize);
  EXPECT_EQ(t.random.left(), 0u);
}

// Silently: the release takes the state record alone, so it can neither show nor wait.
TEST(Deck, ReleaseReturnsEveryCardSilently) {
  TableState s;
  buildDeck(s);
  s.dealtInRound.fill(4);
  s.drawMisses = 12;
  releaseAllCards(s);
  for (int slot = 1; slot <= deckSize; ++slot)
    EXPECT_EQ(s.dealtInRound[slot], 0) << "slot " << slot;
  EXPECT_EQ(s.drawMisses, 0);
}

}  // namespace
}  // namespace blackjack
