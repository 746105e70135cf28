// What the game writes to its terminal, counted by strace over 20 rounds played the same way
// in each sound mode: never more than one write() between two waits (a wait is a ppoll that
// may sleep; the zero-timeout look at the keys between two steps is none), and the same bytes
// in each mode (the bell's byte aside), within the budget of a table sent at the floor.
//
// A pause is timed from before its screen is written. On a loaded machine, under strace, that
// write can outlast the pause, and the pause's ppoll then has nothing left to wait: a look
// that comes a whole pause after the last wait ended is counted as the wait it was.
//
// strace is used rather than counting in the harness because only the system calls say which
// write came before which wait; without strace installed the test is skipped.

#include <fstream>
#include <regex>
#include <sstream>

#include <gtest/gtest.h>

#include "GameSession.h"
#include "OnPath.h"
#include "PlayArguments.h"
#include "ProcessProbe.h"
#include "ScratchFolder.h"
#include "SoundRecording.h"

namespace blackjack::e2e {
namespace {

struct Tally {
  int waits = 0;
  int writes = 0;
  int mostWritesBeforeAWait = 0;
  long bytes = 0;
  long firstTableBytes = 0;  // the first write: the whole table
  int bells = 0;
  std::string worstPlace;  // the trace's lines from the wait before the most writes
};

// The pause the rounds are played with.
constexpr int pauseMilliseconds = 20;

// Reads strace's lines, each after its start in seconds (-ttt) and before its length (-T):
// write(1, ...) = n <s>, ppoll(..., timeout, ...) = ... <s>
Tally tallyOf(const std::string& trace) {
  static const std::regex timed(R"re(^(\d+\.\d+) (.*) <(\d+\.\d+)>$)re");
  static const std::regex write(R"re(^write\(1, "(.*)"(\.\.\.)?, \d+\) = (\d+))re");
  static const std::regex zeroTimeout(R"re(\{tv_sec=0, tv_nsec=0\})re");
  Tally tally;
  int writesSinceWait = 0;
  double lastWaitEnded = 0;
  std::string sinceWait;
  std::istringstream lines(trace);
  for (std::string timedLine; std::getline(lines, timedLine);) {
    std::smatch t;
    if (!std::regex_match(timedLine, t, timed)) continue;
    const double at = std::stod(t[1]);
    const std::string line = t[2];
    sinceWait += line.substr(0, 200) + "\n";
    const bool pauseLapsed = writesSinceWait > 0 && at - lastWaitEnded >= pauseMilliseconds / 1e3;
    std::smatch m;
    if (std::regex_search(line, m, write)) {
      const long n = std::stol(m[3]);
      if (tally.writes == 0) tally.firstTableBytes = n;
      tally.bytes += n;
      ++tally.writes;
      ++writesSinceWait;
      for (std::size_t at = m[1].str().find("\\7"); at != std::string::npos;
           at = m[1].str().find("\\7", at + 1))
        ++tally.bells;
    } else if (line.starts_with("ppoll(") &&
               (pauseLapsed || !std::regex_search(line, zeroTimeout))) {
      if (writesSinceWait > tally.mostWritesBeforeAWait) {
        tally.mostWritesBeforeAWait = writesSinceWait;
        tally.worstPlace = sinceWait;
      }
      writesSinceWait = 0;
      lastWaitEnded = at + std::stod(t[3]);
      sinceWait.clear();
      ++tally.waits;
    }
  }
  return tally;
}

// Sends `keys` one at a time, each once the game has read the one before and sleeps: keys
// that arrived together would be read together, and answered by a write each without a wait
// of the terminal's between them.
void typeOneByOne(GameSession& game, pid_t player, std::string_view keys) {
  for (const char key : keys) {
    const std::uint64_t reads = processUse(player).reads;
    game.pty().send(std::string(1, key));
    EXPECT_TRUE(tookAllInput(
        player,
        [&] { game.pty().waitUntil([](const ScreenImage&) { return false; }, milliseconds(2)); },
        reads));
  }
}

// Pauses of 20 ms, long enough that on a quiet machine every pause sleeps even under strace.
// 20 rounds from one seed, the same keys each time: bets, cards, a wrong key at each JOUEZ
// (a beep, and the prompt's tone again), insurance declined.
Tally playTwentyRounds(const std::string& sound, SessionOptions options) {
  const std::optional<std::string> strace = onPath("strace");
  ScratchFolder folder;
  const std::string trace = (folder.path() / "trace.txt").string();
  std::vector<std::string> arguments{"-qq", "-ttt",  "-T", "-e",  "trace=write,ppoll",
                                     "-s",  "65536", "-o", trace, gameBinary()};
  for (const std::string& a : playArguments(5, pauseMilliseconds, sound))
    arguments.push_back(a);
  // LeakSanitizer cannot run under a tracer, and would end a sanitized game with status 1.
  options.environment.push_back("ASAN_OPTIONS=detect_leaks=0");
  GameSession game(*strace, arguments, options);
  EXPECT_TRUE(game.start());
  const pid_t player = childOf(game.pty().pid());
  static const char* const choices[] = {"C", "\r", "D", "x\r", "C"};
  for (int round = 0; round < 20 && game.prompt(); ++round) {
    game.bet(round % 3 == 0 ? "5" : "1");
    for (int k = 0; game.prompt() && game.prompt()->kind != Prompt::bet; ++k) {
      if (game.prompt()->kind == Prompt::insurance) {
        game.answer("N");
      } else {
        // A wrong key first: a beep, and the prompt again.
        const std::string_view keys = choices[(round + k) % 5];
        typeOneByOne(game, player, keys.substr(0, keys.size() - 1));
        game.answer(keys.substr(keys.size() - 1));
      }
    }
  }
  typeOneByOne(game, player, "FIN");
  game.pty().send("\r");
  EXPECT_EQ(game.pty().waitForExit(), 0);
  std::ifstream in(trace);
  std::stringstream text;
  text << in.rdbuf();
  return tallyOf(text.str());
}

TEST(OutputPerWait, OneWriteAtMostBeforeEachWaitAndTheSameBytesInEverySoundMode) {
  if (!onPath("strace")) GTEST_SKIP() << "strace is not installed: the count is skipped";
  ScratchFolder folder;
  SoundRecording recording(folder);
  struct Mode {
    const char* name;
    std::string sound;
    SessionOptions options;
    // A tone that holds the game shows the screen as it starts: a screen more at each tone.
    bool tonesHold = false;
  };
  const Mode modes[] = {{"off", "off", {}},
                        {"bell", "bell", {}},
                        {"auto, no sound card", "auto", {}},
                        {"auto, a device that plays", "auto", recording.sessionOptions(), true}};
  std::optional<Tally> silent;
  for (const Mode& mode : modes) {
    SCOPED_TRACE(mode.name);
    const Tally tally = playTwentyRounds(mode.sound, mode.options);
    EXPECT_GT(tally.waits, 100);
    EXPECT_LE(tally.mostWritesBeforeAWait, 1) << tally.worstPlace;
    EXPECT_LE(tally.writes, tally.waits);
    // The whole table at the floor: its blanks cleared and erased, its runs repeated.
    EXPECT_LE(tally.firstTableBytes, 1500);
    if (!silent) {
      silent = tally;
      EXPECT_EQ(tally.bells, 0);
      // Measured at 17,037 B with blank runs erased, colours set in one code and moves
      // along and down combined, within 1.01 x the least bench/output_bytes finds (23,590 B
      // before, once runs of a glyph were no longer repeated in UTF-8): a change that sends
      // more fails here.
      EXPECT_LE(tally.bytes, 17'400);
    } else if (!mode.tonesHold) {
      // The same screens as with the sound off: the same bytes, a bell more for each beep.
      EXPECT_EQ(tally.bytes, silent->bytes + tally.bells);
    }
  }
}

}  // namespace
}  // namespace blackjack::e2e
