// The core alone, under Google Benchmark: rounds played by a bot through the step machine on
// the virtual clock with no screen, one card face drawn, and one present of a screen that has
// not changed (the diff that finds nothing to send). Each is set against copying the 25 x 80
// cells once, measured in the same run. Google Benchmark's own table goes to stderr; the
// figures' rows to stdout.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <clocale>
#include <cstdio>
#include <iostream>
#include <map>
#include <random>
#include <string>

#include "Figures.h"
#include "display/CardFace.h"
#include "display/Console.h"
#include "display/Screen.h"
#include "game/Game.h"
#include "platform/Terminal.h"
#include "platform/TerminalOutput.h"
#include "platform/Terminfo.h"
#include "play/RunGame.h"
#include "sound/SimpleToneDevices.h"
#include "support/BotPlayer.h"
#include "support/Fakes.h"

namespace {

using namespace blackjack;
using namespace blackjack::bench;
using testing::BotPlayer;
using testing::VirtualClock;

class NoScreen final : public Screen {
 public:
  void present(const Console&) override {}
  void bell() override {}
};

// A game played by the bot from its start-up on, forever.
struct BotTable {
  BotTable() : game(Ports{screen, bot, clock, tones, random}, GameOptions{Micros{1'200'000}, 7}) {
    bot.watch(game);
    startUp(game);
  }

  std::mt19937 choices{20261222};
  VirtualClock clock;
  NoScreen screen;
  SilentToneDevice tones;
  GameRandom random;
  BotPlayer bot{clock, INT_MAX - 1, [this](unsigned bound) { return choices() % bound; }};
  Game game;
};

void copyCells(benchmark::State& state) {
  std::array<Cell, Console::rows * Console::cols> from{};
  std::array<Cell, Console::rows * Console::cols> to{};
  for (auto _ : state) {
    benchmark::DoNotOptimize(from);
    to = from;
    benchmark::DoNotOptimize(to);
  }
}

void roundByBot(benchmark::State& state) {
  BotTable table;
  for (auto _ : state) {
    table.game.wait.honourPending();
    runUntil(table.game, runStep(table.game, Step::startRound), Step::startRound);
  }
  state.SetItemsProcessed(state.iterations());
}

void cardFace(benchmark::State& state) {
  BotTable table;
  TableState& s = table.game.state;
  int slot = 0;
  for (auto _ : state) {
    s.cardIndex = slot % 52 + 1;
    drawCardFace(table.game.console, 11, 2, s.cardIndex, s.deckRank[s.cardIndex]);
    benchmark::DoNotOptimize(table.game.console.cell(11, 5));
    ++slot;
  }
}

void unchangedPresent(benchmark::State& state) {
  BotTable table;  // the empty table and the welcome line, as start-up draws them
  const int devNull = open("/dev/null", O_WRONLY);
  auto loaded = platform::loadTerminfo("xterm-256color", devNull);
  auto* codes = std::get_if<platform::TerminalCodes>(&loaded);
  if (codes == nullptr) {
    state.SkipWithError("no terminfo for xterm-256color");
    return;
  }
  platform::TerminalOutput output(std::move(*codes), platform::localeGlyphs());
  benchmark::DoNotOptimize(output.present(table.game.console));  // the whole table, once
  for (auto _ : state)
    benchmark::DoNotOptimize(output.present(table.game.console));
  close(devNull);
}

BENCHMARK(copyCells)->Unit(benchmark::kNanosecond);
BENCHMARK(roundByBot)->Unit(benchmark::kNanosecond);
BENCHMARK(cardFace)->Unit(benchmark::kNanosecond);
BENCHMARK(unchangedPresent)->Unit(benchmark::kNanosecond);

// Google Benchmark's table, and each benchmark's time per iteration kept for the figures.
class Keeping final : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (!run.error_occurred) nanos[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> nanos;
};

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  benchmark::Initialize(&argc, argv);
  Keeping reporter;
  reporter.SetOutputStream(&std::cerr);
  reporter.SetErrorStream(&std::cerr);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  const double copy = reporter.nanos["copyCells"];
  const std::string reference = format("copying the 25 × 80 cells: %.0f ns", copy);
  const double round = reporter.nanos["roundByBot"];
  printFigure({"Core: one round played by the bot, virtual clock, no screen",
               format("%.1f µs (%.0f rounds/s)", round / 1000, 1e9 / round), reference,
               round / copy, "", std::nullopt});
  const double face = reporter.nanos["cardFace"];
  printFigure({"Core: one card face drawn", format("%.0f ns", face), reference, face / copy, "",
               std::nullopt});
  const double present = reporter.nanos["unchangedPresent"];
  printFigure({"Core: one present of an unchanged screen", format("%.0f ns", present), reference,
               present / copy, "", std::nullopt});
  return 0;
}
