// What the coach costs: the time from the key that brings a question to the coach's numbers
// on the screen, at every question of a seeded session, against the same key in the same game
// without --coach played alongside; and the CPU time it uses over 10 s while it waits at a
// coached "JOUEZ", against `sleep 10`. `coach_cost [rounds] [seconds]`.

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
// the time from a key to the question is the game's and the coach's work alone.
Launch launch(bool coached) {
  std::vector<std::string> options{"--seed", "7", "--pause-ms", "0", "--sound", "bell"};
  if (coached) options.push_back("--coach");
  Launch l = gameLaunch(options);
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

struct Timed {
  std::vector<double> coached;
  std::vector<double> plain;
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

// Plays `rounds` rounds in both games with the same keys; each key that brings a question is
// timed in both, the coached game's answer ending with the panel's last byte.
Timed timeQuestions(int rounds) {
  PtyProgram coached(launch(true));
  PtyProgram plain(launch(false));
  GamePlay coachedPlay(coached);
  GamePlay plainPlay(plain);
  coachedPlay.start();
  plainPlay.start();
  std::mt19937 choices(20261224);
  Timed timed;
  const auto press = [&](std::string_view key) {
    const Nanos coachedSent = coached.type(key);
    const std::optional<Nanos> coachedLast = coached.settle();
    const Nanos plainSent = plain.type(key);
    const std::optional<Nanos> plainLast = plain.settle();
    if (coachedPlay.prompt() != plainPlay.prompt())
      throw std::runtime_error("the two games went apart");
    // A refused choice, without a pause, brings back the question as it stood: not a byte.
    if (!isQuestion(coachedPlay.prompt().kind) || !coachedLast || !plainLast) return;
    timed.coached.push_back(millisSince(coachedSent, coachedLast));
    timed.asked.push_back(cardsAt(coached.screen(), coachedPlay.prompt()));
    timed.plain.push_back(millisSince(plainSent, plainLast));
  };
  for (int played = 0;;) {
    switch (coachedPlay.prompt().kind) {
      case e2e::Prompt::bet:
        if (played == rounds) return timed;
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

void reportQuestions(const Timed& t) {
  const double worst = *std::max_element(t.coached.begin(), t.coached.end());
  const std::size_t at = static_cast<std::size_t>(
      std::max_element(t.coached.begin(), t.coached.end()) - t.coached.begin());
  printFigure({format("Coach: from the key to its numbers on the screen, worst question of a "
                      "seeded session (%zu questions; %s)",
                      t.coached.size(), t.asked[at].c_str()),
               format("%.2f ms", worst),
               format("the same key without --coach: %.2f ms", t.plain[at]), worst / t.plain[at],
               "within 20 ms", worst <= 20});
  // The engine's answer is slowest where a split can still come: set those apart.
  double worstWithoutPair = 0;
  double plainThen = 0;
  int withoutPair = 0;
  for (std::size_t i = 0; i < t.coached.size(); ++i) {
    const std::string hand = t.asked[i].substr(0, t.asked[i].find(' '));
    const auto plus = hand.find('+');
    const bool pair = plus != std::string::npos && hand.find('+', plus + 1) == std::string::npos &&
                      hand.substr(0, plus) == hand.substr(plus + 1);
    if (pair) continue;
    ++withoutPair;
    if (t.coached[i] > worstWithoutPair) {
      worstWithoutPair = t.coached[i];
      plainThen = t.plain[i];
    }
  }
  printFigure({format("Coach: from the key to its numbers on the screen, worst question without "
                      "a pair in hand (%d questions)",
                      withoutPair),
               format("%.2f ms", worstWithoutPair),
               format("the same key without --coach: %.2f ms", plainThen),
               worstWithoutPair / plainThen, "within 20 ms", worstWithoutPair <= 20});
  printFigure({format("Coach: from the key to its numbers on the screen, median (%zu questions)",
                      t.coached.size()),
               format("%.2f ms", median(t.coached)),
               format("without --coach: %.2f ms", median(t.plain)),
               median(t.coached) / median(t.plain), "within 20 ms", median(t.coached) <= 20});
}

void reportIdle(int seconds) {
  PtyProgram game(launch(true));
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
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 40;
  const int seconds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 10;
  reportQuestions(timeQuestions(rounds));
  reportIdle(seconds);
  return 0;
}
