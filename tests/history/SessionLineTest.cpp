// The history's file format: each session's line read back as it was written, a text that
// is not a history refused as a whole, and a session's line replaced in place.

#include "history/SessionLine.h"

#include <gtest/gtest.h>

namespace blackjack::history {
namespace {

// Leaves startBalance, doubles and insurances at their defaults, and offBest and givenAway unset,
// so the expected line shows both forms: 0 for the counts and a dash for the two unset columns.
SessionLine plainSession() {
  SessionLine s;
  s.id = "1766673787-4242";
  s.started = "2026-12-25 14:43:07";
  s.rounds = 3;
  s.net = -2.5f;
  s.best = 10;
  s.worst = -2.5f;
  s.naturals = 1;
  s.splits = 1;
  s.balances = {10, 7.5f, -2.5f};
  return s;
}

// The counterpart with every column filled. The balances 13.1, 0.3 and 1e-7 have no exact binary
// form, so too few printed digits would change them on the way back. rounds stays at 3 from
// plainSession() and must match the number of balances set here.
SessionLine coachedContinued() {
  SessionLine s = plainSession();
  s.id = "1766673999-17";
  s.startBalance = 12.5f;
  s.balances = {13.1f, 0.3f, 1e-7f};
  s.net = s.balances.back() - s.startBalance;
  s.best = 13.1f;
  s.worst = 1e-7f;
  s.doubles = 2;
  s.insurances = 1;
  s.offBest = 4;
  s.givenAway = 0.3125;
  return s;
}

// Uses EXPECT rather than ASSERT, so one run reports every field that differs. A field added to
// SessionLine needs its line here, or the round trip would not notice its loss.
void expectSame(const SessionLine& a, const SessionLine& b) {
  EXPECT_EQ(a.id, b.id);
  EXPECT_EQ(a.started, b.started);
  EXPECT_EQ(a.startBalance, b.startBalance);
  EXPECT_EQ(a.rounds, b.rounds);
  EXPECT_EQ(a.net, b.net);
  EXPECT_EQ(a.best, b.best);
  EXPECT_EQ(a.worst, b.worst);
  EXPECT_EQ(a.naturals, b.naturals);
  EXPECT_EQ(a.doubles, b.doubles);
  EXPECT_EQ(a.splits, b.splits);
  EXPECT_EQ(a.insurances, b.insurances);
  EXPECT_EQ(a.offBest, b.offBest);
  EXPECT_EQ(a.givenAway, b.givenAway);
  EXPECT_EQ(a.balances, b.balances);  // every float exactly, not to a printed precision
}

TEST(SessionLine, IsOneTabSeparatedLineUnderTheHeader) {
  EXPECT_EQ(headerLine(),
            "session\tdebut\ttours\tdepart\tnet\tmeilleur\tpire\tblackjacks\tdoubles\tpaires\t"
            "assurances\tecarts\tperdu\tsoldes");
  EXPECT_EQ(formatLine(plainSession()),
            "1766673787-4242\t2026-12-25 14:43:07\t3\t0\t-2.5\t10\t-2.5\t1\t0\t1\t0\t-\t-\t"
            "10 7.5 -2.5");
  // Sixteen characters are the 13 of the id, the tab and the "20" that opens the date.
  EXPECT_EQ(formatLine(coachedContinued()).substr(0, 16), "1766673999-17\t20");
}

TEST(SessionLine, ReadsBackWhatWasWritten) {
  for (const SessionLine& written : {plainSession(), coachedContinued()}) {
    const std::optional<SessionLine> read = parseLine(formatLine(written));
    ASSERT_TRUE(read) << formatLine(written);
    expectSame(*read, written);
  }
  // Only the second session is compared in full, which shows that reading goes on correctly past
  // the first line's end.
  const std::optional<std::vector<SessionLine>> sessions =
      parseHistory(historyText({plainSession(), coachedContinued()}));
  ASSERT_TRUE(sessions);
  ASSERT_EQ(sessions->size(), 2u);
  expectSame((*sessions)[1], coachedContinued());
  // Empty text gives a list with no sessions, not the empty optional that marks a refusal.
  EXPECT_EQ(parseHistory("")->size(), 0u) << "no file yet: no session";
}

TEST(SessionLine, ATextThatIsNoHistoryIsRefusedWhole) {
  // Most cases damage this valid line or put it beside something wrong. Cutting its last three
  // characters, for example, leaves the balances as "10 7.5 -" with no line end.
  const std::string good = formatLine(plainSession());
  const std::string header = headerLine() + "\n";
  const struct {
    const char* why;
    std::string text;
  } cases[] = {
      {"no header", good + "\n"},
      {"another header", "session\tdebut\n" + good + "\n"},
      {"cut off in the middle of a line", header + good.substr(0, good.size() - 3)},
      {"a column short", header + good.substr(0, good.rfind('\t')) + "\n"},
      {"a word for a number", header + "a\tb\ttrois\t0\t0\t0\t0\t0\t0\t0\t0\t-\t-\t\n"},
      {"more rounds than balances", header + "a\tb\t2\t0\t0\t0\t0\t0\t0\t0\t0\t-\t-\t1\n"},
      {"a balance that is no number", header + "a\tb\t1\t0\t0\t0\t0\t0\t0\t0\t0\t-\t-\tnan\n"},
      {"no id", header + "\tb\t0\t0\t0\t0\t0\t0\t0\t0\t0\t-\t-\t\n"},
      {"an empty line", header + good + "\n\n"},
      {"bytes of another file", std::string("\x7f"
                                            "ELF\x02\x01\x01\n",
                                            8)},
  };
  for (const auto& c : cases)
    EXPECT_FALSE(parseHistory(c.text)) << c.why;
}

TEST(SessionLine, ASessionKeepsItsOwnLine) {
  std::vector<SessionLine> sessions{plainSession(), coachedContinued()};
  SessionLine later = plainSession();
  later.rounds = 4;
  later.balances.push_back(0);
  // The id alone decides: it matches sessions[0], so the size stays 2 and the order holds.
  keepSession(sessions, later);
  ASSERT_EQ(sessions.size(), 2u);
  EXPECT_EQ(sessions[0].rounds, 4) << "replaced where it stood";
  // Same contents as plainSession() but an id not yet in the list, so it is appended.
  SessionLine other = plainSession();
  other.id = "new";
  keepSession(sessions, other);
  ASSERT_EQ(sessions.size(), 3u);
  EXPECT_EQ(sessions[2].id, "new");
}

}  // namespace
}  // namespace blackjack::history
