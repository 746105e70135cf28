// What the coach costs, at every question of eight seeded sessions of 30 rounds, on two cores
// (`taskset -c 0,1`) and on all of them: the time from the key that brings a question to the
// question, beyond the same key in the same game without --coach played alongside, and the
// time from the question to the panel's numbers on the screen; and the CPU time it uses over
// 10 s while it waits at a coached "JOUEZ", against `sleep 10`.
// `coach_cost [sessions] [rounds] [seconds]`.

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <random>
#include <stdexcept>
#include <thread>

#include "Figures.h"
#include "GamePlay.h"

namespace {

using namespace blackjack;
using namespace blackjack::bench;

// Beside the table: the terminal is wide enough for the panel. No pause and no tones, so that
// the time from a key to the question is the game's and the coach's work alone. On two cores
// (`taskset -c 0,1`) or on all of them.
Launch launch(bool coached, int seed, bool twoCores) {
  std::vector<std::string> options{"--seed", std::to_string(seed), "--pause-ms", "0", "--sound",
                                   "bell"};
  if (coached) options.push_back("--coach");
  Launch l = gameLaunch(options);
  if (twoCores) l.argv.insert(l.argv.begin(), {"taskset", "-c", "0,1"});
  l.rows = 30;
  l.columns = 120;
  return l;
}

double millisSince(Nanos start, std::optional<Nanos> end) {
  if (!end) throw std::runtime_error("a key brought no answer");
  return static_cast<double>(*end - start) / 1e6;
}

bool isQuestion(e2e::Prompt::Kind kind) {
  return kind == e2e::Prompt::jouez || kind == e2e::Prompt::insurance;
}

// The panel's numbers ("+0.123") anywhere outside the 80 x 25 table.
bool panelShowsNumbers(const e2e::ScreenImage& screen) {
  for (int row = 1; row <= screen.rowCount(); ++row) {
    const int from = row <= 25 ? 81 : 1;
    if (from > screen.columnCount()) continue;
    const std::string text = screen.text(row, from, screen.columnCount() - from + 1);
    for (std::size_t i = 0; i + 5 < text.size(); ++i) {
      const auto digit = [&](std::size_t at) { return text[at] >= '0' && text[at] <= '9'; };
      if ((text[i] == '+' || text[i] == '-') && digit(i + 1) && text[i + 2] == '.' &&
          digit(i + 3) && digit(i + 4) && digit(i + 5)) {
        return true;
      }
    }
  }
  return false;
}

// Takes in the coached game's output until the panel shows its numbers; returns when they
// were first seen (the question's own last byte when they came with it).
Nanos panelNumbersAt(PtyProgram& game, Nanos questionAt) {
  if (panelShowsNumbers(game.screen())) return questionAt;
  const Nanos giveUp = monotonicNanos() + 60'000'000'000;
  while (monotonicNanos() < giveUp) {
    game.takeIn(1);
    if (panelShowsNumbers(game.screen())) return monotonicNanos();
  }
  throw std::runtime_error("the panel showed no numbers within 60 s");
}

struct Timed {
  std::vector<double> coached;     // from the key to the question, --coach
  std::vector<double> plain;       // the same key without --coach
  std::vector<double> panel;       // from the question to the panel's numbers
  std::vector<std::string> asked;  // the cards at each question
};

// "4+Q against J": the player's hand in play and the dealer's up card.
std::string cardsAt(const e2e::ScreenImage& screen, const e2e::Prompt& prompt) {
  const char* const names[] = {"?", "A", "2", "3",  "4", "5", "6",
                               "7", "8", "9", "10", "J", "Q", "K"};
  const int handRow = prompt.kind == e2e::Prompt::jouez ? prompt.row - 2 : 11;
  std::string text;
  for (const e2e::Card& card : e2e::readHand(screen, handRow))
    text += (text.empty() ? "" : "+") + std::string(names[card.rank]);
  const std::optional<e2e::Card> up = e2e::readCard(screen, 3, 2);
  return text + " against " + (up ? names[up->rank] : "?");
}

// Plays `rounds` rounds of the seeded session in both games with the same keys; each key that
// brings a question is timed in both up to the question, and in the coached game on to the
// panel's numbers.
void timeSession(int seed, int rounds, bool twoCores, Timed& timed) {
  PtyProgram coached(launch(true, seed, twoCores));
  PtyProgram plain(launch(false, seed, twoCores));
  GamePlay coachedPlay(coached);
  GamePlay plainPlay(plain);
  coachedPlay.start();
  plainPlay.start();
  std::mt19937 choices(20261224 + unsigned(seed));
  const auto press = [&](std::string_view key) {
    const Nanos coachedSent = coached.type(key);
    const std::optional<Nanos> coachedLast = coached.settle();
    const bool question = isQuestion(coachedPlay.prompt().kind);
    // A refused choice, without a pause, brings back the question as it stood: not a byte.
    const Nanos panelAt = question && coachedLast ? panelNumbersAt(coached, *coachedLast) : 0;
    const Nanos plainSent = plain.type(key);
    const std::optional<Nanos> plainLast = plain.settle();
    if (coachedPlay.prompt() != plainPlay.prompt())
      throw std::runtime_error("the two games went apart");
    if (!question || !coachedLast || !plainLast) return;
    timed.coached.push_back(millisSince(coachedSent, coachedLast));
    timed.asked.push_back(format("seed %d, ", seed) +
                          cardsAt(coached.screen(), coachedPlay.prompt()));
    timed.plain.push_back(millisSince(plainSent, plainLast));
    timed.panel.push_back(static_cast<double>(panelAt - *coachedLast) / 1e6);
  };
  for (int played = 0;;) {
    switch (coachedPlay.prompt().kind) {
      case e2e::Prompt::bet:
        if (played == rounds) return;
        ++played;
        for (const char key : std::string_view("10")) {
          coachedPlay.press(std::string_view(&key, 1));
          plainPlay.press(std::string_view(&key, 1));
        }
        press("\r");
        break;
      case e2e::Prompt::insurance:
        press(choices() % 2 == 0 ? "O" : "N");
        break;
      case e2e::Prompt::jouez: {
        const unsigned pick = choices() % 20;
        press(pick < 9 ? "C" : pick < 16 ? "\r" : pick < 18 ? "D" : "P");
        break;
      }
    }
  }
}

void reportSessions(int sessions, int rounds, bool twoCores) {
  Timed t;
  for (int seed = 1; seed <= sessions; ++seed)
    timeSession(seed, rounds, twoCores, t);
  const std::string on =
      twoCores ? std::string("two cores")
               : format("all %u cores", std::max(1u, std::thread::hardware_concurrency()));
  std::vector<double> beyond;
  for (std::size_t i = 0; i < t.coached.size(); ++i)
    beyond.push_back(t.coached[i] - t.plain[i]);
  const std::size_t worst =
      std::size_t(std::max_element(beyond.begin(), beyond.end()) - beyond.begin());
  printFigure({format("Coach: a question's delay beyond the same key without --coach, worst of "
                      "%d seeded sessions of %d rounds (%zu questions; %s; %s)",
                      sessions, rounds, t.coached.size(), on.c_str(), t.asked[worst].c_str()),
               format("%.2f ms (median %.2f ms)", beyond[worst], median(beyond)),
               format("the key without --coach then: %.2f ms", t.plain[worst]),
               t.coached[worst] / t.plain[worst], "within 20 ms", beyond[worst] <= 20});
  const std::size_t slowest =
      std::size_t(std::max_element(t.panel.begin(), t.panel.end()) - t.panel.begin());
  printFigure({format("Coach: from the question to the panel's numbers on the screen, worst of "
                      "the same sessions (%s; %s)",
                      on.c_str(), t.asked[slowest].c_str()),
               format("%.2f ms (median %.2f ms)", t.panel[slowest], median(t.panel)),
               format("the key without --coach then: %.2f ms", t.plain[slowest]),
               t.panel[slowest] / t.plain[slowest], "within 250 ms of the cards being known",
               t.panel[slowest] <= 250});
}

void reportIdle(int seconds) {
  PtyProgram game(launch(true, 7, false));
  GamePlay play(game);
  play.start();
  play.playUntil(e2e::Prompt::jouez);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const ProcessCounters before = game.counters();
  PtyProgram sleeper(Launch{{"sleep", std::to_string(seconds)}, {}, false});
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  const ProcessCounters after = game.counters();
  const rusage slept = sleeper.finish().usage;
  const double sleepMs = static_cast<double>(slept.ru_utime.tv_sec + slept.ru_stime.tv_sec) * 1e3 +
                         static_cast<double>(slept.ru_utime.tv_usec + slept.ru_stime.tv_usec) / 1e3;
  const long ticks = after.cpuTicks - before.cpuTicks;
  const double ms = static_cast<double>(after.cpuNanos - before.cpuNanos) / 1e6;
  Figure f;
  f.name =
      format("Coach: idle at a coached \"JOUEZ\", the panel shown: CPU time over %d s", seconds);
  f.measured = format("%ld ticks (%.3f ms on a CPU)", ticks, ms);
  f.reference = format("`sleep %d`, its whole run: %.3f ms", seconds, sleepMs);
  if (sleepMs > 0) f.ratio = ms / sleepMs;
  f.goal = "0 ticks";
  f.met = ticks == 0;
  printFigure(f);
}

}  // namespace

int main(int argc, char** argv) {
  const int sessions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 8;
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 30;
  const int seconds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 10;
  for (const bool twoCores : {true, false})
    reportSessions(sessions, rounds, twoCores);
  reportIdle(seconds);
  return 0;
}
