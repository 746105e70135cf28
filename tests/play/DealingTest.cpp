// Dealing: where each card goes, the draw with the dealer's word when the pack is gathered, the
// faces shown and the hole card's tone and back.

#include "play/Dealing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cards/Deck.h"
#include "play/PlayTable.h"

namespace blackjack::testing {
namespace {

constexpr std::uint8_t sunGlyph = 15;  // ☼

// A card face is drawn in inverse colours; the cell model keeps no glyph for an undrawn one.
bool faceShownAt(const TestTable& t, int cardRow, int cardCol) {
  return t.cell(cardRow - 1, cardCol + 2).bg == 7 && t.cell(cardRow + 5, cardCol + 6).bg == 7;
}

// A table with the deck built, in round 1.
struct DealTable : PlayTable {
  explicit DealTable(GameOptions options = {}) : PlayTable(options) {
    buildDeck(game.state);
    game.state.roundNumber = 1;
  }
  TableState& s = game.state;
};

TEST(Dealing, PositionCardPlacesEachHandsCards) {
  struct Case {
    int handIndex, count;
    int cardRow, cardCol;
  };
  const Case cases[] = {
      {dealerHand, 1, 3, 2}, {dealerHand, 2, 3, 8},  {dealerHand, 9, 3, 50},  {mainHand, 1, 11, 2},
      {mainHand, 3, 11, 14}, {secondHand, 1, 19, 2}, {secondHand, 5, 19, 26},
  };
  for (const Case& c : cases) {
    TableState s;
    s.handIndex = c.handIndex;
    // Only the hand's own count counts.
    s.dealerCardCount = c.handIndex == dealerHand ? c.count : 7;
    s.playerCardCount = c.handIndex == dealerHand ? 7 : c.count;
    positionCard(s);
    EXPECT_EQ(s.cardRow, c.cardRow) << "hand " << c.handIndex << ", card " << c.count;
    EXPECT_EQ(s.cardCol, c.cardCol) << "hand " << c.handIndex << ", card " << c.count;
  }
}

TEST(Dealing, HoleCardCountsAtOnceButOnlyTheNextCardIsDrawn) {
  DealTable t;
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

TEST(Dealing, EveryCardDealtFaceUpShowsAndCounts) {
  DealTable t;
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
}

// Round 3 is dealt: slots 1..46 went out in round 2, 47..49 are on the table, 50..52 in the
// pack. Round 2's cards come back with a reshuffle; the table's never do.
TEST(Dealing, EachReshuffleShowsItsNoticeForOnePause) {
  constexpr Micros pauseLength{700'000};
  constexpr int thisRound = 3;
  struct Case {
    int earlierMisses;
    int tableMisses;
    int lastPick;
    int reshuffles;
  };
  for (const Case& c : {Case{49, 0, 50, 0}, Case{50, 1, 5, 1}, Case{50, 50, 5, 2}}) {
    SCOPED_TRACE(::testing::Message() << c.reshuffles << " reshuffles");
    DealTable t(GameOptions{pauseLength, {}});
    // The notice is gone again by the time the card is dealt: keep the row at every wait.
    std::vector<std::string> shown;
    t.screen.onPresent = [&](const Console& console) { shown.push_back(console.text(9, 18, 17)); };
    for (int slot = 1; slot <= 49; ++slot)
      t.s.dealtInRound[slot] = slot < 47 ? thisRound - 1 : thisRound;
    t.s.roundNumber = thisRound;
    t.s.handIndex = mainHand;
    t.s.hideNextCard = 1;
    for (int k = 0; k < c.earlierMisses; ++k)
      t.random.slots({1 + k % 46});
    for (int k = 0; k < c.tableMisses; ++k)
      t.random.slots({47 + k % 3});
    t.random.slots({c.lastPick});

    dealCard(t.game);

    EXPECT_EQ(t.random.left(), 0u);
    EXPECT_EQ(t.s.cardIndex, c.lastPick);
    EXPECT_EQ(t.input.waits, std::vector<Micros>(c.reshuffles, pauseLength));
    EXPECT_EQ(t.clock.now(), c.reshuffles * pauseLength);
    EXPECT_EQ(shown, std::vector<std::string>(c.reshuffles, "*Je melange  *   "));
    EXPECT_EQ(t.text(9, 18, 17), std::string(17, ' '));
  }
}

// The opening deal up to the player's second card: the dealer's up card, the hole card and the
// player's first card.
void dealOpening(DealTable& t) {
  t.s.handIndex = dealerHand;
  t.deal({spade(10), heart(8), diamond(10)});
  EXPECT_EQ(runStep(t.game, Step::openingDeal), Step::nextPlayerCard);
}

TEST(Dealing, TheBackFollowsTheHoleCardTone) {
  DealTable t;
  // The tone holds the game, which shows the screen meanwhile: the back is not there yet.
  std::vector<std::uint8_t> underTone;
  t.screen.onPresent = [&](const Console& c) { underTone.push_back(c.cell(2, 10).glyph); };
  dealOpening(t);
  ASSERT_EQ(t.sounds(), std::vector<double>{880});
  EXPECT_FALSE(underTone.empty());
  for (std::uint8_t glyph : underTone)
    EXPECT_EQ(glyph, ' ');
  for (int row = 2; row <= 8; ++row)
    EXPECT_EQ(t.text(row, 10, 5), std::string(5, static_cast<char>(sunGlyph))) << "row " << row;
  EXPECT_EQ(t.game.console.foreground(), 7);
  EXPECT_EQ(t.game.console.background(), 0);
}

TEST(Dealing, TheBackIsDrawnSilentlyWithTheSoundOff) {
  DealTable t;
  t.s.soundOn = 0;
  dealOpening(t);
  EXPECT_TRUE(t.tones.sounds.empty());
  EXPECT_EQ(t.text(8, 10, 5), std::string(5, static_cast<char>(sunGlyph)));
}

}  // namespace
}  // namespace blackjack::testing
