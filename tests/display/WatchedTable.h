#pragma once

#include <functional>

#include "display/Screen.h"
#include "game/Game.h"
#include "support/Fakes.h"

namespace blackjack::testing {

// A screen that lets a test look at the console each time the game shows it, that is each
// time the game waits: for a key, a pause or a sound.
class WatchingScreen final : public Screen {
 public:
  void present(const Console& console) override {
    if (onPresent) onPresent(console);
  }
  void bell() override {}

  std::function<void(const Console&)> onPresent;
};

// A game wired like TestTable, but shown on a WatchingScreen.
struct WatchedTable {
  VirtualClock clock;
  ScriptedInput input{clock};
  WatchingScreen screen;
  RecordingToneDevice tones{clock};
  RiggedRandom random;
  Game game{Ports{screen, input, clock, tones, random}, GameOptions{}};
};

}  // namespace blackjack::testing
