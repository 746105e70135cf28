#pragma once

// The history's file: one session a line under a header naming the columns, tab-separated
// plain text, rewritten whole at each round's end.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace blackjack::history {

// A session as the history keeps it, taken at the end of its last finished round.
struct SessionLine {
  std::string id;          // the game's own mark, so that two games at once keep their own line
  std::string started;     // local time, "2026-12-25 14:43:07"
  float startBalance = 0;  // 0, or the balance a continued session took over
  int rounds = 0;          // finished rounds only
  float net = 0;           // the balance gained (negative: lost) over the session
  float best = 0;          // the highest and lowest balance, the start's included
  float worst = 0;
  int naturals = 0;
  int doubles = 0;
  int splits = 0;
  int insurances = 0;
  // With the coach: the answers that gave expected result away and how much, in bets.
  std::optional<int> offBest;
  std::optional<double> givenAway;
  std::vector<float> balances;  // after each round, one per round

  float endBalance() const { return balances.empty() ? startBalance : balances.back(); }
};

// The header line, without its line end.
std::string headerLine();
// The session's line, without its line end; the inverse of parseLine.
std::string formatLine(const SessionLine& session);
std::optional<SessionLine> parseLine(std::string_view line);

// Every session of a history file's text, oldest first; nothing when the text is not a
// history (an empty text is one with no session).
std::optional<std::vector<SessionLine>> parseHistory(std::string_view text);
// The file's whole text for `sessions`.
std::string historyText(const std::vector<SessionLine>& sessions);
// `sessions` with `session` in place of the line that has its id, or added at the end.
void keepSession(std::vector<SessionLine>& sessions, const SessionLine& session);

}  // namespace blackjack::history
