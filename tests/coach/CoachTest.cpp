// The coach through the real step machine: what it tells the engine the player has seen, what
// it shows beside the table and when, and the session's figures it keeps.

#include "coach/Coach.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

#include "coach/AdvicePanel.h"
#include "play/PlayTable.h"
#include "play/RunGame.h"

namespace blackjack::testing {
namespace {

using odds::Choice;
using odds::Moment;

// An engine stand-in: fixed values, and every situation it was asked about.
struct StandInEngine {
  std::optional<odds::Answer> operator()(const odds::Situation& situation) {
    asked.push_back(situation);
    if (situation.at == Moment::insurance)
      return odds::Answer{{{Choice::assurance, -0.5}, {Choice::sansAssurance, -0.0625}},
                          Choice::sansAssurance};
    return odds::Answer{{{Choice::carte, -0.112}, {Choice::rester, -0.254}}, Choice::carte};
  }
  std::vector<odds::Situation> asked;
};

// Runs the coach's work on the test's own thread: at once, or held until the test runs it.
struct TestThreads {
  std::jthread operator()(std::function<void(std::stop_token)> work) {
    if (noThread)
      throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    if (hold) {
      held.push_back(std::move(work));
    } else {
      work({});
    }
    return {};
  }
  void runHeld() {
    for (auto& work : std::exchange(held, {}))
      work({});
  }
  bool hold = false;
  bool noThread = false;
  std::vector<std::function<void(std::stop_token)>> held;
};

struct CoachedTable : PlayTable {
  CoachedTable()
      : coach(coach::Engine{
            [this](const odds::Situation& s, std::stop_token stop) {
              stopSeen.push_back(stop.stop_requested());
              if (failWith) failWith();
              return engine(s);
            },
            [this](std::function<void(std::stop_token)> work) { return threads(std::move(work)); },
            [this] { ++wakes; }}) {
    coach.attach(game);
  }
  // Plays until the game waits for a key the script does not have.
  void playUntilTheKeysRunOut() {
    startUp(game);
    EXPECT_THROW(runUntil(game, Step::startRound, Step::gameOver), ScriptEnded);
  }
  std::string asideRow(int row) const { return game.console.aside().text(row); }

  StandInEngine engine;
  TestThreads threads;
  std::function<void()> failWith;  // what the engine meets, if it fails
  std::vector<bool> stopSeen;      // at each run of the engine: whether it was asked to stop
  int wakes = 0;                   // the key wait woken for numbers come in
  coach::Coach coach;
};

odds::RankCounts ranks(std::initializer_list<int> list) {
  odds::RankCounts counts{};
  for (int rank : list)
    ++counts[rank];
  return counts;
}

TEST(Coach, TellsTheEngineWhatThePlayerHasSeen) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::vector<int>, std::string>> rounds;  // cards, keys
    Moment at;
    int dealerUp;
    std::vector<int> hand;
    std::vector<int> otherHand;
    bool second;
    odds::RankCounts gone;
    bool otherDoubled = false;
  };
  const Case cases[] = {
      {"first prompt of the game",
       {{{spade(10), heart(6), diamond(9), club(5)}, ""}},
       Moment::play,
       10,
       {9, 5},
       {},
       false,
       {}},
      {"insurance question",
       {{{heart(1), spade(9), diamond(12), club(8)}, ""}},
       Moment::insurance,
       1,
       {12, 8},
       {},
       false,
       {}},
      {"after a natural: its four cards are gone, the hole card with them",
       {{{spade(9), heart(5), spade(1), diamond(13)}, ""},
        {{club(10), heart(7), diamond(2), club(3), spade(4)}, "C"}},
       Moment::play,
       10,
       {2, 3, 4},
       {},
       false,
       ranks({9, 5, 1, 13})},
      {"main hand of a split",
       {{{spade(10), heart(7), diamond(8), club(8), spade(3)}, "P"}},
       Moment::play,
       10,
       {8, 3},
       {8},
       false,
       {}},
      {"second hand of a split",
       {{{spade(10), heart(7), diamond(8), club(8), spade(3), heart(2)}, "P\r"}},
       Moment::play,
       10,
       {8, 2},
       {8, 3},
       true,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CoachedTable t;
    for (const auto& [cards, keys] : c.rounds) {
      t.bet(10, cards);
      t.input.type(keys);
    }
    t.playUntilTheKeysRunOut();
    ASSERT_FALSE(t.engine.asked.empty());
    const odds::Situation& seen = t.engine.asked.back();
    EXPECT_EQ(seen.at, c.at);
    EXPECT_EQ(seen.dealerUp, c.dealerUp);
    EXPECT_EQ(seen.hand, c.hand);
    EXPECT_EQ(seen.otherHand, c.otherHand);
    EXPECT_EQ(seen.splitSecondHand, c.second);
    EXPECT_EQ(seen.gone, c.gone);
    EXPECT_EQ(seen.otherHandDoubled, c.otherDoubled);
  }
}

TEST(Coach, ShowsTheAdviceWithTheQuestionAndTakesItAwayWithTheAnswer) {
  CoachedTable t;
  t.bet(10, {heart(1), spade(9), diamond(12), club(6)});
  t.input.type("N");
  std::vector<std::string> shown;  // the first choice's row of the panel at every present
  t.screen.onPresent = [&](const Console& console) {
    const std::string row = console.aside().text(4);
    if (shown.empty() || shown.back() != row) shown.push_back(row);
  };
  // A wrong key keeps the question and its advice; a refused double is an answer, and the
  // advice comes back with the question, worked out once.
  t.input.type("XP\r");
  t.playUntilTheKeysRunOut();

  EXPECT_EQ(t.engine.asked.size(), 2u);
  const std::string blank(Aside::cols, ' ');
  const std::string assurance = "  Assurance      -0.500" + std::string(1, ' ');
  const std::string carte = "> Carte  -0.112" + std::string(9, ' ');
  EXPECT_EQ(shown, (std::vector<std::string>{blank, assurance, blank, carte, blank, carte, blank}));
  EXPECT_EQ(t.asideRow(1), blank) << "the next bet prompt: no advice";
  EXPECT_EQ(t.asideRow(3), blank);

  // The refusal of insurance was the best; the stand gave away what the card was worth more,
  // and the refused split was no decision.
  EXPECT_EQ(t.coach.figures().decisionsOffBest, 1);
  EXPECT_NEAR(t.coach.figures().expectedGivenAway, 0.142, 1e-12);
}

// The numbers are set going as soon as the cards are known: at the deal, before the game's own
// pause ahead of "JOUEZ"; after the insurance question, before the same pause.
TEST(Coach, StartsTheNumbersWithTheCardsBeforeThePauseAheadOfTheQuestion) {
  struct Case {
    const char* name;
    std::vector<int> cards;
    std::string keys;
    std::size_t started;  // works started when the pause ahead of JOUEZ begins
  };
  const Case cases[] = {
      {"JOUEZ", {spade(10), heart(8), diamond(9), club(5)}, "\rFIN\r", 1},
      {"insurance, then JOUEZ", {heart(1), spade(9), diamond(12), club(6)}, "N\rFIN\r", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CoachedTable t;
    t.threads.hold = true;
    t.bet(10, c.cards);
    t.input.type(c.keys);
    std::vector<std::pair<std::size_t, std::size_t>> atPresent;  // waits so far, works started
    t.screen.onPresent = [&](const Console&) {
      atPresent.emplace_back(t.input.waits.size(), t.threads.held.size());
    };
    runGame(t.game);
    // The pause ahead of JOUEZ: the last wait of its length before the round's end.
    const auto& waits = t.input.waits;
    std::size_t pause = waits.size();
    for (std::size_t i = 0; i < waits.size(); ++i) {
      if (waits[i] == t.game.shortWait()) pause = std::min(pause, i);
    }
    ASSERT_LT(pause, waits.size());
    std::size_t started = 0;
    for (const auto& [waitsBefore, works] : atPresent) {
      if (waitsBefore == pause) started = works;
    }
    EXPECT_EQ(started, c.started);
    EXPECT_EQ(t.coach.figures().decisionsNotGraded, static_cast<int>(c.started));
  }
}

// The game never waits for the numbers: a question answered before them is not graded and
// lets them go; numbers that come while the question stands are shown, and grade the answer.
TEST(Coach, ANumbersStillComingShowALineAndADecisionBeforeThemIsNotGraded) {
  CoachedTable t;
  t.threads.hold = true;
  // 14 against 18: a stand before the numbers, then one after them, with a wrong key between
  // that brings the question back once they are in.
  t.bet(10, {spade(10), heart(8), diamond(9), club(5)});
  t.input.type("\r");
  t.bet(10, {club(13), diamond(8), heart(9), spade(5)});
  t.input.type("X\rFIN\r");
  std::vector<std::pair<int, std::string>>
      shown;  // the round and the title's row of the panel, as it changes
  t.screen.onPresent = [&](const Console& console) {
    const std::string row = console.aside().text(3);
    const int round = t.state().roundNumber;
    if (shown.empty() || shown.back() != std::pair{round, row}) shown.emplace_back(round, row);
    // In the second round the engine ends while the question stands.
    if (round == 2 && row.starts_with("Calcul en cours...")) t.threads.runHeld();
  };
  runGame(t.game);

  const auto rowOf = [](const char* text) {
    std::string row(text);
    row.resize(Aside::cols, ' ');
    return row;
  };
  const std::string blank = rowOf("");
  const std::vector<std::pair<int, std::string>> expected = {{1, blank},
                                                             {1, rowOf("Calcul en cours...")},
                                                             {1, blank},
                                                             {2, blank},
                                                             {2, rowOf("Calcul en cours...")},
                                                             {2, rowOf("Gain moyen par mise")},
                                                             {2, blank},
                                                             {3, blank}};
  EXPECT_EQ(shown, expected);
  // Each question's numbers worked out once, from the deal; the first given up when answered
  // (its engine asked to stop), the second waking the key wait when they came.
  EXPECT_EQ(t.engine.asked.size(), 2u);
  EXPECT_EQ(t.stopSeen, (std::vector<bool>{true, false}));
  EXPECT_EQ(t.wakes, 1);
  const coach::SessionFigures& f = t.coach.figures();
  EXPECT_EQ(f.decisionsNotGraded, 1);
  EXPECT_EQ(f.questionsUnanswered, 0);
  EXPECT_EQ(f.decisionsOffBest, 1);
  EXPECT_NEAR(f.expectedGivenAway, 0.142, 1e-12);
  EXPECT_TRUE(f.report(true).ends_with(
      "Decisions moins bonnes que le conseil : 1, gain perdu : 0.142 mise\n"
      "Decisions prises avant le conseil : 1, questions sans conseil : 0\n"));
}

// Whatever the engine meets, the game goes on: the question gets no panel, and the figures
// count it among those the coach could not answer.
TEST(Coach, AQuestionTheEngineCannotWorkOutGoesWithoutPanelAndIsCounted) {
  struct Case {
    const char* name;
    std::function<void(CoachedTable&)> fail;
  };
  const Case cases[] = {
      {"no memory for the engine",
       [](CoachedTable& t) { t.failWith = [] { throw std::bad_alloc(); }; }},
      {"no thread for the work", [](CoachedTable& t) { t.threads.noThread = true; }},
      {"no thread for a split's values inside the engine",
       [](CoachedTable& t) {
         t.failWith = [] {
           throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
         };
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CoachedTable t;
    c.fail(t);
    t.bet(10, {spade(10), heart(8), diamond(9), club(5)});
    t.input.type("\rFIN\r");
    bool panelShown = false;
    t.screen.onPresent = [&](const Console& console) {
      for (int row = 1; row <= Aside::rows; ++row)
        panelShown = panelShown || console.aside().text(row) != std::string(Aside::cols, ' ');
    };
    runGame(t.game);

    EXPECT_FALSE(panelShown);
    const coach::SessionFigures& f = t.coach.figures();
    EXPECT_EQ(f.rounds, 1);
    EXPECT_EQ(f.handsLost, 1);
    EXPECT_EQ(f.questionsUnanswered, 1);
    EXPECT_EQ(f.decisionsNotGraded, 0);
    EXPECT_EQ(f.decisionsOffBest, 0);
    EXPECT_TRUE(f.report(true).ends_with(
        "Decisions moins bonnes que le conseil : 0, gain perdu : 0.000 mise\n"
        "Decisions prises avant le conseil : 0, questions sans conseil : 1\n"));
  }
}

// On real threads: the numbers of a question that stands when the game is left are asked to
// stop, and the coach waits for their thread as it goes, so none is left running.
TEST(Coach, GoingItStopsTheWorkStillRunningAndWaitsForIt) {
  PlayTable t;
  std::atomic<int> running = 0;
  std::atomic<int> stopped = 0;
  std::optional<coach::Coach> coach;
  coach.emplace(coach::Engine{
      [&](const odds::Situation&, std::stop_token stop) -> std::optional<odds::Answer> {
        ++running;
        std::mutex mutex;
        std::condition_variable_any never;
        std::unique_lock lock(mutex);
        never.wait(lock, stop, [] { return false; });
        ++stopped;
        --running;
        throw odds::Abandoned{};
      }});
  coach->attach(t.game);
  t.bet(10, {spade(10), heart(8), diamond(9), club(5)});
  startUp(t.game);
  EXPECT_THROW(runUntil(t.game, Step::startRound, Step::gameOver), ScriptEnded);
  coach.reset();
  EXPECT_EQ(running, 0);
  EXPECT_EQ(stopped, 1);
}

TEST(SessionFigures, CountWhatEachRoundCameTo) {
  PlayTable t;
  coach::Coach figures;  // no engine: the figures alone
  figures.attach(t.game);
  const std::pair<std::vector<int>, std::string> rounds[] = {
      // A split, both hands lost against a hard 17: -20.
      {{spade(12), diamond(7), club(4), spade(4), heart(12), club(12)}, "P\r\r"},
      // A natural: +15.
      {{spade(9), heart(5), spade(1), diamond(13)}, ""},
      // Insurance taken against a dealer natural: +10, then the hand lost: -10.
      {{heart(1), spade(13), diamond(10), club(8)}, "O"},
      // A double to 21 against 19: +20.
      {{spade(10), heart(6), diamond(5), club(6), heart(10), diamond(3)}, "D"},
      // 18 against 18.
      {{club(10), heart(8), diamond(9), heart(9)}, "\r"},
      // Five cards under 21: +20.
      {{heart(13), spade(8), club(2), diamond(2), heart(2), spade(2), club(3)}, "CCC"},
  };
  for (const auto& [cards, keys] : rounds) {
    t.bet(10, cards);
    t.input.type(keys);
  }
  t.input.type("FIN\r");
  runGame(t.game);

  const coach::SessionFigures& f = figures.figures();
  EXPECT_EQ(f.rounds, 6);
  EXPECT_EQ(f.handsWon, 3);
  EXPECT_EQ(f.handsLost, 3);
  EXPECT_EQ(f.handsTied, 1);
  EXPECT_EQ(f.naturals, 1);
  EXPECT_EQ(f.dealerNaturals, 1);
  EXPECT_EQ(f.doubles, 1);
  EXPECT_EQ(f.splits, 1);
  EXPECT_EQ(f.insurancesTaken, 1);
  EXPECT_EQ(f.insurancesWon, 1);
  EXPECT_EQ(f.fiveCardWins, 1);
  EXPECT_EQ(f.balance, 35);
  EXPECT_EQ(f.bestBalance, 35);
  EXPECT_EQ(f.worstBalance, -20);
  EXPECT_EQ(f.report(false),
            "Tours joues : 6\n"
            "Mains gagnees : 3, perdues : 3, egalites : 1\n"
            "Blackjacks : 1 pour vous, 1 pour moi\n"
            "Doubles : 1, paires separees : 1\n"
            "Assurances prises : 1, gagnees : 1\n"
            "Gains a 5 cartes : 1\n"
            "Resultat net : +35\n"
            "Meilleur solde : +35, pire solde : -20\n");
}

// A round left in its middle (by Ctrl-C or a signal, here by the script running out at one of
// its questions) is not played: the figures are those of the rounds before it, even where it
// had already moved the balance or counted an insurance, a split or a double.
TEST(SessionFigures, ARoundLeftInItsMiddleCountsForNothing) {
  struct Case {
    const char* name;
    std::vector<int> cards;
    std::string keys;
  };
  const Case cases[] = {
      {"at the insurance question", {heart(1), club(9), diamond(12), club(8)}, ""},
      {"at JOUEZ, after an insurance lost", {heart(1), club(9), diamond(12), club(8)}, "O"},
      {"at the second hand of a split whose main hand doubled",
       {spade(10), heart(7), diamond(5), club(5), heart(6), club(13), spade(13)},
       "PD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayTable t;
    coach::Coach figures;
    figures.attach(t.game);
    // A natural, +15; then the round left, dealt from the cards still in the pack.
    t.bet(10, {spade(9), heart(5), spade(1), diamond(13)});
    t.bet(10, c.cards);
    t.input.type(c.keys);
    startUp(t.game);
    EXPECT_THROW(runUntil(t.game, Step::startRound, Step::gameOver), ScriptEnded);
    EXPECT_EQ(figures.figures().report(false),
              "Tours joues : 1\n"
              "Mains gagnees : 1, perdues : 0, egalites : 0\n"
              "Blackjacks : 1 pour vous, 0 pour moi\n"
              "Doubles : 0, paires separees : 0\n"
              "Assurances prises : 0, gagnees : 0\n"
              "Gains a 5 cartes : 0\n"
              "Resultat net : +15\n"
              "Meilleur solde : +15, pire solde : 0\n");
  }
}

// The coach's grades of a round left in its middle go with it.
TEST(Coach, TheAnswersOfARoundLeftInItsMiddleAreNotCounted) {
  CoachedTable t;
  // 14 against 18, a stand where a card was worth 0.142 more; then a split, its main hand
  // stood on the same way, and the game left at the second hand's question.
  t.bet(10, {spade(10), heart(8), diamond(9), club(5)});
  t.input.type("\r");
  t.bet(10, {club(10), diamond(7), spade(8), club(8), heart(3), diamond(2)});
  t.input.type("P\r");
  t.playUntilTheKeysRunOut();
  const coach::SessionFigures& f = t.coach.figures();
  EXPECT_EQ(f.rounds, 1);
  EXPECT_EQ(f.decisionsOffBest, 1);
  EXPECT_NEAR(f.expectedGivenAway, 0.142, 1e-12);
  EXPECT_EQ(f.inPlay.decisionsOffBest, 1) << "the split's main hand was graded";
}

// What the answers gave away is a total, in bets: "mise" below two of them, "mises" from two
// on, as the amount is written.
TEST(SessionFigures, WhatTheAnswersGaveAwayIsATotalInBets) {
  const std::pair<double, const char*> totals[] = {
      {0, "0.000 mise"},       {0.142, "0.142 mise"},   {1, "1.000 mise"},
      {1.9994, "1.999 mise"},  {1.9996, "2.000 mises"}, {2, "2.000 mises"},
      {12.25, "12.250 mises"},
  };
  for (const auto& [total, shown] : totals) {
    SCOPED_TRACE(total);
    coach::SessionFigures f;
    f.decisionsOffBest = 3;
    f.expectedGivenAway = total;
    const std::string report = f.report(true);
    EXPECT_TRUE(report.ends_with(
        "Decisions moins bonnes que le conseil : 3, gain perdu : " + std::string(shown) + "\n"))
        << report;
  }
}

}  // namespace
}  // namespace blackjack::testing
