#pragma once

// The answers from a full pack. With nothing gone they depend on the rules alone, so they are
// worked out once by the engine (odds/generate/, a program of the tree) and kept in the source
// (odds/FullPackTable.cpp); the test command works them out again and compares. The chart and
// its two returns, and the values of every opening hand against every up card, then come at
// once: the insurance question reads the same values, since it weighs the best of them.

#include <array>
#include <optional>
#include <span>
#include <vector>

#include "odds/Odds.h"
#include "odds/Study.h"

namespace blackjack::odds::detail {

// The values of an opening hand's choices at "JOUEZ" (the hole making no natural), by the
// kinds of its two cards. `paires` holds for two cards of one rank, which is the case of every
// hand of two equal kinds but the ten-valued ones of different ranks (the game splits no 10
// and king).
struct OpeningValues {
  int up = 0;
  int low = 0, high = 0;  // low <= high
  double carte = 0, doubler = 0, paires = 0, rester = 0;
};

struct FullPackAnswers {
  Study study;
  std::vector<OpeningValues> openings;  // by up card, then low, then high; no natural
};

// The answers kept in the source, read on first use.
const FullPackAnswers& fullPackAnswers();

// The same answers worked out by the engine on `threads` threads (tens of seconds on one):
// what the table is made from, and what the test compares it with.
FullPackAnswers computeFullPack(int threads);

// The values of the choices at "JOUEZ" from the table, where the situation is an opening
// hand from a full pack; nothing otherwise.
std::optional<std::vector<ChoiceValue>> fullPackValues(const Situation& situation,
                                                       const Method& method);

// The engine's own answers, which the table stands in for.
Study studyByEngine(const RankCounts& gone, int threads);
std::vector<ChoiceValue> valuesByEngine(const Situation& situation, const Method& method);

// The table as the generated source holds it: the chart's rows (a total or a pair's kind,
// then the choice against the up cards ace, 2 .. 10) and the values of the openings.
struct ChartRow {
  int index;
  std::array<Choice, 10> againstUp;
};
struct FullPackSource {
  std::span<const ChartRow> hard, soft, pair;
  double bestReturn, chartReturn;
  std::span<const OpeningValues> openings;
};
extern const FullPackSource fullPackSource;

}  // namespace blackjack::odds::detail
