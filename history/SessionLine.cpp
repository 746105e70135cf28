/*
 * Turns sessions into the history's tab-separated text and back. formatLine and parseLine are the
 * two halves for one line, and historyText and parseHistory wrap them for the whole text, header
 * included. The order of columns, of the fields array in formatLine and of the indices in
 * parseLine is one shared layout: a column added or moved in one must be changed in all three.
 * Reading is strict, and one bad line makes the whole text unreadable rather than dropping that
 * session. keepSession works on the parsed list, between reading and writing.
 */
#include "history/SessionLine.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <system_error>

namespace blackjack::history {

namespace {

constexpr std::array<std::string_view, 14> columns{
    "session",    "debut",   "tours",  "depart",     "net",    "meilleur", "pire",
    "blackjacks", "doubles", "paires", "assurances", "ecarts", "perdu",    "soldes"};

// The shortest text that reads back as the same float.
std::string exact(float value) {
  std::array<char, 32> buffer{};
  const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  // On an error the range is empty, so the result is an empty string.
  return std::string(buffer.data(), error == std::errc{} ? end : buffer.data());
}

// Gives one part more than there are separators, empty parts included: "a\t\tb" makes three, and
// an empty text makes one empty part. The parts are views into the caller's text and last only as
// long as it does.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t end = text.find(separator);
    parts.push_back(text.substr(0, end));
    if (end == std::string_view::npos) return parts;
    text.remove_prefix(end + 1);
  }
}

template <typename Number>
bool read(std::string_view text, Number& value) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if constexpr (std::is_floating_point_v<Number>) {
    // from_chars also accepts words such as "inf" and "nan", which would spoil later sums and
    // comparisons.
    if (!std::isfinite(value)) return false;
  }
  // The number must fill the whole field: "12" passes, while "12x", " 12" and an empty field fail.
  return !text.empty() && error == std::errc{} && stop == end;
}

// A count the coach kept, or "-" where there was no coach.
template <typename Number>
bool readCoached(std::string_view text, std::optional<Number>& value) {
  // The value is left as it was, which is empty for the fresh SessionLine that parseLine passes
  // in.
  if (text == "-") return true;
  Number number{};
  if (!read(text, number)) return false;
  value = number;
  return true;
}

bool plainField(std::string_view text) {
  return text.find_first_of("\t\n\r") == std::string_view::npos;
}

}  // namespace

std::string headerLine() {
  std::string line;
  for (std::string_view column : columns) {
    if (!line.empty()) line += '\t';
    line += column;
  }
  return line;
}

std::string formatLine(const SessionLine& s) {
  std::string given = "-";
  if (s.givenAway) {
    std::array<char, 32> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%.4f", *s.givenAway);
    given = buffer.data();
  }
  std::string balances;
  for (float balance : s.balances) {
    if (!balances.empty()) balances += ' ';
    balances += exact(balance);
  }
  const std::array<std::string, columns.size()> fields{s.id,
                                                       s.started,
                                                       std::to_string(s.rounds),
                                                       exact(s.startBalance),
                                                       exact(s.net),
                                                       exact(s.best),
                                                       exact(s.worst),
                                                       std::to_string(s.naturals),
                                                       std::to_string(s.doubles),
                                                       std::to_string(s.splits),
                                                       std::to_string(s.insurances),
                                                       s.offBest ? std::to_string(*s.offBest) : "-",
                                                       given,
                                                       balances};
  std::string line;
  for (const std::string& field : fields) {
    // The tab depends on the field's place, not on whether line is still empty, so an empty first
    // field would still be followed by its tab and the number of columns holds.
    if (&field != fields.data()) line += '\t';
    line += field;
  }
  return line;
}

std::optional<SessionLine> parseLine(std::string_view line) {
  const std::vector<std::string_view> f = split(line, '\t');
  // Checked before any f[i] is read, so the indices up to 13 are in range.
  if (f.size() != columns.size()) return std::nullopt;
  SessionLine s;
  s.id = f[0];
  s.started = f[1];
  const bool numbers = read(f[2], s.rounds) && read(f[3], s.startBalance) && read(f[4], s.net) &&
                       read(f[5], s.best) && read(f[6], s.worst) && read(f[7], s.naturals) &&
                       read(f[8], s.doubles) && read(f[9], s.splits) && read(f[10], s.insurances) &&
                       readCoached(f[11], s.offBest) && readCoached(f[12], s.givenAway);
  if (!numbers || s.id.empty() || !plainField(s.started) || s.rounds < 0) return std::nullopt;
  // A session without rounds has an empty last field; split would turn it into one empty part,
  // which read refuses.
  if (!f[13].empty()) {
    for (std::string_view text : split(f[13], ' ')) {
      float balance = 0;
      if (!read(text, balance)) return std::nullopt;
      s.balances.push_back(balance);
    }
  }
  // One balance per round is required: rounds of 3 with "10 5" in the last field is refused.
  if (static_cast<int>(s.balances.size()) != s.rounds) return std::nullopt;
  return s;
}

std::optional<std::vector<SessionLine>> parseHistory(std::string_view text) {
  std::vector<SessionLine> sessions;
  if (text.empty()) return sessions;
  // A text cut off in the middle of its last line has no final line feed and is refused, even if
  // what remains of that line could be parsed.
  if (!text.ends_with('\n')) return std::nullopt;
  // Without this, split would give an empty last line, and parseLine would refuse it.
  text.remove_suffix(1);
  const std::vector<std::string_view> lines = split(text, '\n');
  if (lines.front() != headerLine()) return std::nullopt;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    std::optional<SessionLine> session = parseLine(lines[i]);
    if (!session) return std::nullopt;
    sessions.push_back(std::move(*session));
  }
  return sessions;
}

std::string historyText(const std::vector<SessionLine>& sessions) {
  std::string text = headerLine() + "\n";
  for (const SessionLine& session : sessions)
    text += formatLine(session) + "\n";
  return text;
}

void keepSession(std::vector<SessionLine>& sessions, const SessionLine& session) {
  for (SessionLine& kept : sessions) {
    // The session keeps its place in the list when its line is replaced, so the order stays that
    // of first arrival.
    if (kept.id == session.id) {
      kept = session;
      return;
    }
  }
  sessions.push_back(session);
}

}  // namespace blackjack::history
