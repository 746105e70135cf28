/*
 * Lays sessions out as fixed-width text and joins their balances into one continuous run.
 * sessionTable walks the sessions once: each goes into a running total, and those near the end are
 * also printed through rowOf and line. The total is a Row as well and passes through the same line
 * function, so its figures fall under the others. The header spells out its own widths, which must
 * change together with those in line.
 */
#include "history/HistoryTable.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "display/NumberText.h"

namespace blackjack::history {

namespace {

// Text wider than the column is kept whole and pushes the rest of its line to the right. The
// comparison comes first because the sizes are unsigned and a plain subtraction would wrap.
std::string rightAligned(const std::string& text, std::size_t width) {
  return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
}

std::string leftAligned(const std::string& text, std::size_t width) {
  return text + std::string(width > text.size() ? width - text.size() : 0, ' ');
}

std::string givenAwayText(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.3f", value);
  return buffer;
}

struct Row {
  std::string first;  // the start, or the totals' name
  int rounds;
  float net, best, worst;
  int naturals, doubles, splits, insurances;
  std::optional<int> offBest;
  std::optional<double> givenAway;
};

// The session's start to the minute: the seconds only tell two games of one minute apart.
Row rowOf(const SessionLine& s) {
  return {s.started.substr(0, 16),
          s.rounds,
          s.net,
          s.best,
          s.worst,
          s.naturals,
          s.doubles,
          s.splits,
          s.insurances,
          s.offBest,
          s.givenAway};
}

constexpr std::size_t firstWidth = 16;

std::string line(const Row& r) {
  const auto n = [](int count, std::size_t width) {
    return rightAligned(std::to_string(count), width);
  };
  std::string out = leftAligned(r.first, firstWidth);
  // The widths add up to 16 + 6 + 3 x 9 + 4 x 4 + 2 x 7 = 79 characters before the line end.
  out += n(r.rounds, 6) + rightAligned(signedNumber(r.net), 9) +
         rightAligned(signedNumber(r.best), 9) + rightAligned(signedNumber(r.worst), 9);
  out += n(r.naturals, 4) + n(r.doubles, 4) + n(r.splits, 4) + n(r.insurances, 4);
  out += rightAligned(r.offBest ? std::to_string(*r.offBest) : "-", 7);
  out += rightAligned(r.givenAway ? givenAwayText(*r.givenAway) : "-", 7);
  return out + "\n";
}

}  // namespace

std::string sessionTable(const std::vector<SessionLine>& sessions, std::size_t shown) {
  std::string out = leftAligned("Debut", firstWidth) + rightAligned("Tours", 6);
  for (const char* name : {"Net", "Meilleur", "Pire"})
    out += rightAligned(name, 9);
  for (const char* name : {"BJ", "Dbl", "Pai", "Ass"})
    out += rightAligned(name, 4);
  out += rightAligned("Ecarts", 7) + rightAligned("Perdu", 7) + "\n";
  // With 25 sessions and 20 shown, printing starts at index 5; the totals still take in the first
  // five.
  const std::size_t from = sessions.size() > shown ? sessions.size() - shown : 0;
  Row total{"Total", 0, 0, 0, 0, 0, 0, 0, 0, std::nullopt, std::nullopt};
  for (std::size_t i = 0; i < sessions.size(); ++i) {
    const SessionLine& s = sessions[i];
    if (i >= from) out += line(rowOf(s));
    total.rounds += s.rounds;
    total.net += s.net;
    // The first session sets best and worst, so the zeros the total starts with never compete with
    // real balances.
    total.best = i == 0 ? s.best : std::max(total.best, s.best);
    total.worst = i == 0 ? s.worst : std::min(total.worst, s.worst);
    total.naturals += s.naturals;
    total.doubles += s.doubles;
    total.splits += s.splits;
    total.insurances += s.insurances;
    // The total stays empty, and prints as "-", until a session with a count turns up.
    if (s.offBest) total.offBest = total.offBest.value_or(0) + *s.offBest;
    if (s.givenAway) total.givenAway = total.givenAway.value_or(0) + *s.givenAway;
  }
  out += line(total);
  out += "Sessions gardees : " + std::to_string(sessions.size()) + "\n";
  return out;
}

std::vector<float> balanceRun(const std::vector<SessionLine>& sessions) {
  std::vector<float> run{0};
  for (const SessionLine& s : sessions) {
    // Read before the inner loop, since run.back() moves with each push. A session from 0 with
    // balances 10 and -5, then one from 100 with balance 120, gives 0, 10, -5, 15.
    const float base = run.back();
    for (float balance : s.balances)
      run.push_back(base + balance - s.startBalance);
  }
  return run;
}

}  // namespace blackjack::history
