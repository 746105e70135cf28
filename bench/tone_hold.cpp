// How long each sound holds the game on the real clock: a tone for its own length and no
// more, the beep for nothing, and nothing at all where no device plays. Also what opening
// ALSA's default device and writing a sound to it cost. Prints the figures; run it as
// `tone_hold [repeats]`. Point ALSA_CONFIG_PATH at a configuration of your own to measure
// another device than the default one.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "display/Screen.h"
#include "game/Game.h"
#include "game/Random.h"
#include "platform/SystemClock.h"
#include "sound/KeyInput.h"
#include "sound/SimpleToneDevices.h"
#include "sound/Tones.h"
#ifdef BLACKJACK_HAVE_ALSA
#include "platform/alsa/AlsaToneDevice.h"
#endif

namespace {

using namespace blackjack;
using platform::SystemClock;

// No keys ever come: every wait sleeps in the kernel until its deadline.
class SleepingInput final : public KeyInput {
 public:
  explicit SleepingInput(Clock& clock) : clock_(clock) {}
  std::optional<Key> nextKey(std::optional<Micros> deadline) override {
    if (!deadline) std::abort();  // nothing here waits for a key
    const Micros left = *deadline - clock_.now();
    if (left > Micros{0}) {
      const timespec ts{static_cast<time_t>(left.count() / 1'000'000),
                        static_cast<long>(left.count() % 1'000'000 * 1000)};
      nanosleep(&ts, nullptr);
    }
    return std::nullopt;
  }

 private:
  Clock& clock_;
};

class BlankScreen final : public Screen {
 public:
  void present(const Console&) override {}
  void bell() override {}
};

struct Rig {
  explicit Rig(ToneDevice& device) : game(Ports{screen, input, clock, device, random}, {}) {
    game.keyboard.installSoundToggle();
  }
  SystemClock clock;
  SleepingInput input{clock};
  BlankScreen screen;
  GameRandom random;
  Game game;
};

double microsOf(const std::function<void()>& work) {
  const Micros start = SystemClock::monotonic();
  work();
  return static_cast<double>((SystemClock::monotonic() - start).count());
}

// Median and worst of `repeats` runs, each after the loudspeaker has gone quiet.
void measure(const char* what, double expected, int repeats, ToneDevice& device,
             const std::function<void(Game&)>& sounds) {
  std::vector<double> held;
  for (int i = 0; i < repeats; ++i) {
    Rig rig(device);
    held.push_back(microsOf([&] { sounds(rig.game); }));
    rig.game.keyboard.pause(Micros{250'000});  // let the last sound end before the next run
  }
  std::sort(held.begin(), held.end());
  std::printf("%-44s expected %9.0f us   median %9.0f us   worst %9.0f us\n", what, expected,
              held[held.size() / 2], held.back());
}

void timeline(const char* device, ToneDevice& tones, int repeats) {
  std::printf("\n%s (ready: %s)\n", device, tones.ready() ? "yes" : "no");
  const bool plays = tones.ready();
  measure("  prompt tone", plays ? 13'731 : 0, repeats, tones, [](Game& g) { playPromptTone(g); });
  measure("  hole-card tone, sound off", 0, repeats, tones, [](Game& g) {
    g.state.soundOn = 0;
    playHoleCardTone(g);
  });
  measure("  beep", 0, repeats, tones, [](Game& g) { beep(g); });
  measure("  beep, then prompt tone", plays ? 220'000 + 13'731 : 0, repeats, tones, [](Game& g) {
    beep(g);
    playPromptTone(g);
  });
  measure("  two prompt tones", plays ? 13'731 + 1'716 + 13'731 : 0, repeats, tones, [](Game& g) {
    playPromptTone(g);
    playPromptTone(g);
  });
}

}  // namespace

int main(int argc, char** argv) {
  const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
  std::printf("How long the game is held, real clock, %d runs each\n", repeats);
  SilentToneDevice silent;
  timeline("a device that plays nothing but keeps the time", silent, repeats);
  NoToneDevice none;
  timeline("no device", none, repeats);
#ifdef BLACKJACK_HAVE_ALSA
  std::unique_ptr<platform::AlsaToneDevice> alsa;
  const double openMicros = microsOf([&] { alsa = std::make_unique<platform::AlsaToneDevice>(); });
  timeline("ALSA's default device", *alsa, repeats);
  std::printf("  opening the device: %.0f us\n", openMicros);
  if (alsa->ready()) {
    const double writeMicros = microsOf([&] { alsa->play(3520, Micros{13'731}, Micros{1'716}); });
    std::printf("  writing one tone to the device: %.0f us\n", writeMicros);
    const double closeMicros = microsOf([&] { alsa->close(); });
    std::printf("  draining and closing: %.0f us\n", closeMicros);
  }
#else
  std::printf("\nbuilt without ALSA\n");
#endif
  return 0;
}
