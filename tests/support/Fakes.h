#pragma once

// Test stand-ins for the game's ports: a virtual clock that moves only when the game waits,
// scripted keys, a screen and a tone device that record what they are given, and a random
// source that makes chosen deck slots come out.

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "base/Clock.h"
#include "base/Key.h"
#include "base/Random.h"
#include "display/Screen.h"
#include "sound/ToneDevice.h"
#include "wait/KeyInput.h"

namespace blackjack::testing {

class VirtualClock final : public Clock {
 public:
  Micros now() override { return now_; }
  int secondsOfMinute() override { return seconds; }
  void advanceTo(Micros t) {
    if (t > now_) now_ = t;
  }

  int seconds = 0;

 private:
  Micros now_{0};
};

// Thrown when the game waits for a key and the script has none left: it ends a scenario.
struct ScriptEnded : std::runtime_error {
  ScriptEnded() : std::runtime_error("the game waits for a key and the script has no more") {}
};

// Keys typed by the script. A key without a time is typed when the game waits for a key (and
// never during a pause or a tone); a key with a time arrives at that moment, whatever the game
// is doing. Every wait with a deadline moves the virtual clock to the deadline.
class ScriptedInput final : public KeyInput {
 public:
  explicit ScriptedInput(VirtualClock& clock) : clock_(clock) {}

  std::optional<Key> nextKey(std::optional<Micros> deadline) override;

  void type(Key key) { script_.push_back({std::nullopt, key}); }
  void type(std::string_view text);  // each character a key, '\r' Return
  void typeAt(Micros at, Key key) { script_.push_back({at, key}); }
  bool empty() const { return script_.empty(); }

  // The length of every wait with a deadline still ahead, in the order the game waited.
  std::vector<Micros> waits;

 private:
  struct Entry {
    std::optional<Micros> at;
    Key key;
  };
  VirtualClock& clock_;
  std::deque<Entry> script_;
};

// Counts what it is asked to show; `onPresent` sees the console at every wait, which is how a
// test catches a message that is blanked again before the game goes on.
class RecordingScreen final : public Screen {
 public:
  void present(const Console& console) override {
    ++presents;
    if (onPresent) onPresent(console);
  }
  void bell() override { ++bells; }

  std::function<void(const Console&)> onPresent;
  int presents = 0;
  int bells = 0;
};

class RecordingToneDevice final : public ToneDevice {
 public:
  struct Sound {
    Micros start;
    double hz;
    Micros length;
    Micros silence;
  };
  explicit RecordingToneDevice(Clock& clock) : clock_(clock) {}

  bool ready() const override { return isReady; }
  bool bellStandsIn() const override { return bellInstead; }
  bool play(double hz, Micros length, Micros silence) override {
    sounds.push_back({clock_.now(), hz, length, silence});
    if (failsToWrite) isReady = false;
    return !failsToWrite;
  }

  bool isReady = true;
  bool bellInstead = true;
  bool failsToWrite = false;  // each sound is lost and the device given up, as a broken one
  std::vector<Sound> sounds;

 private:
  Clock& clock_;
};

// Hands out the values it is given, in order; running out is a fault of the test.
class RiggedRandom final : public RandomSource {
 public:
  void seedRandom(std::int64_t n) override { seeds.push_back(n); }
  double nextRandom() override;

  // The value whose pick (the whole part of 53 x value) is this deck slot, 0 included.
  static double valueOfSlot(int slot) { return (slot + 0.5) / 53.0; }
  void values(std::initializer_list<double> vs) { queue_.insert(queue_.end(), vs); }
  void slots(std::initializer_list<int> ss);
  void discards(int count) { queue_.insert(queue_.end(), static_cast<std::size_t>(count), 0.0); }
  std::size_t left() const { return queue_.size(); }

  std::vector<std::int64_t> seeds;
  int drawn = 0;

 private:
  std::deque<double> queue_;
};

}  // namespace blackjack::testing
