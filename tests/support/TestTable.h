#pragma once

#include <string>

#include "game/Game.h"
#include "support/Fakes.h"

namespace blackjack::testing {

// A game wired to fakes: virtual clock, scripted keys, recording screen and tone device, and
// a rigged random source. Waits take no real time; the clock tells how long they would last.
struct TestTable {
  explicit TestTable(GameOptions options = {}) : game(ports(), options) {}

  // The glyphs of `length` cells from (row, col).
  std::string text(int row, int col, int length) const {
    return game.console.text(row, col, length);
  }
  const Cell& cell(int row, int col) const { return game.console.cell(row, col); }

  VirtualClock clock;
  ScriptedInput input{clock};
  RecordingScreen screen;
  RecordingToneDevice tones{clock};
  RiggedRandom random;
  Game game;

 private:
  Ports ports() { return Ports{screen, input, clock, tones, random}; }
};

}  // namespace blackjack::testing
