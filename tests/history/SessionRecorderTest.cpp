// The session's line handed on at the end of every round, through the game's own step
// machine: what each round brought, and nothing for a round left unfinished.

#include "history/SessionRecorder.h"

#include <gtest/gtest.h>

#include "coach/Coach.h"
#include "play/PlayTable.h"
#include "play/RunGame.h"

namespace blackjack::testing {
namespace {

using history::SessionLine;

struct RecordedTable : PlayTable {
  RecordedTable()
      : recorder(coach, coach.figures(), false, started(),
                 [this](const SessionLine& line) { lines.push_back(line); }) {
    coach.attach(game);
    recorder.attach(game);
  }
  static SessionLine started() {
    SessionLine s;
    s.id = "7-7";
    s.started = "2026-12-25 14:43:07";
    return s;
  }

  coach::Coach coach;  // no engine: the figures alone
  history::SessionRecorder recorder;
  std::vector<SessionLine> lines;
};

TEST(SessionRecorder, HandsOnTheLineAtEveryRoundsEndAndNoneForTheRoundInPlay) {
  RecordedTable t;
  const std::pair<std::vector<int>, std::string> rounds[] = {
      // A split, both hands lost against a hard 17: -20.
      {{spade(12), diamond(7), club(4), spade(4), heart(12), club(12)}, "P\r\r"},
      // A natural: +15.
      {{spade(9), heart(5), spade(1), diamond(13)}, ""},
      // Insurance taken against a dealer natural: +10, then the hand lost: -10.
      {{heart(1), spade(13), diamond(10), club(8)}, "O"},
      // A double to 21 against 19: +20.
      {{spade(10), heart(6), diamond(5), club(6), heart(10), diamond(3)}, "D"},
      // Five cards under 21: +20.
      {{heart(13), spade(8), club(2), diamond(2), heart(2), spade(2), club(3)}, "CCC"},
  };
  for (const auto& [cards, keys] : rounds) {
    t.bet(10, cards);
    t.input.type(keys);
  }
  // A round left at its JOUEZ prompt, as by Ctrl-C.
  t.bet(10, {club(10), heart(8), diamond(9), heart(9)});
  startUp(t.game);
  EXPECT_THROW(runUntil(t.game, Step::startRound, Step::gameOver), ScriptEnded);

  ASSERT_EQ(t.lines.size(), 5u);
  for (std::size_t i = 0; i < t.lines.size(); ++i) {
    EXPECT_EQ(t.lines[i].rounds, static_cast<int>(i + 1));
    EXPECT_EQ(t.lines[i].balances.size(), i + 1);
    EXPECT_EQ(t.lines[i].id, "7-7");
  }
  const SessionLine& last = t.lines.back();
  EXPECT_EQ(last.balances, (std::vector<float>{-20, -5, -5, 15, 35}));
  EXPECT_EQ(last.net, 35);
  EXPECT_EQ(last.best, 35);
  EXPECT_EQ(last.worst, -20);
  EXPECT_EQ(last.naturals, 1);
  EXPECT_EQ(last.doubles, 1);
  EXPECT_EQ(last.splits, 1);
  EXPECT_EQ(last.insurances, 1);
  EXPECT_FALSE(last.offBest);
  EXPECT_EQ(t.recorder.session().rounds, 5) << "the round in play is not counted";
  EXPECT_EQ(t.lines[1].splits, 1);
  EXPECT_EQ(t.lines[1].naturals, 1) << "each line as the round left it";
  EXPECT_EQ(t.lines[0].naturals, 0);
}

}  // namespace
}  // namespace blackjack::testing
