// How long a sound holds the game beyond its own length: the loudspeaker's timeline and the
// real wait of the terminal (poll on a pseudo-terminal, as the game waits), with ALSA's
// default device sent to a WAV file, and with a device that plays nothing but keeps the
// time. Also what opening that device and writing a sound to it cost. `tone_hold [runs]`.

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Figures.h"
#include "base/Random.h"
#include "game/Game.h"
#include "platform/SystemClock.h"
#include "platform/Terminal.h"
#include "platform/Terminfo.h"
#include "sound/Speaker.h"
#include "sound/ToneText.h"
#include "sound/Tones.h"
#ifdef BLACKJACK_HAVE_ALSA
#include "platform/alsa/AlsaToneDevice.h"
#endif

namespace {

using namespace blackjack;
using namespace blackjack::bench;
using platform::SystemClock;
namespace fs = std::filesystem;

double microsOf(const std::function<void()>& work) {
  const Micros start = SystemClock::monotonic();
  work();
  return static_cast<double>((SystemClock::monotonic() - start).count());
}

double lengthOf(std::string_view toneText) {
  double micros = 0;
  for (const ToneNote& note : readToneText(toneText))
    micros += static_cast<double>(note.length().count());
  return micros;
}

// The game's terminal on a pseudo-terminal of this program's own; what it writes is read and
// dropped.
struct PtyTerminal {
  PtyTerminal() {
    winsize size{};
    size.ws_row = platform::Terminal::neededRows;
    size.ws_col = platform::Terminal::neededCols;
    if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) std::exit(1);
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    auto loaded = platform::loadTerminfo("xterm-256color", slave);
    if (auto* problem = std::get_if<std::string>(&loaded)) {
      std::fprintf(stderr, "tone_hold: %s\n", problem->c_str());
      std::exit(1);
    }
    terminal = std::make_unique<platform::Terminal>(
        clock, platform::localeGlyphs(), std::get<platform::TerminalCodes>(loaded), slave, slave);
  }
  ~PtyTerminal() {
    terminal.reset();
    close(slave);
    close(master);
  }
  void drain() const {
    char buffer[65536];
    while (read(master, buffer, sizeof buffer) > 0) {
    }
  }

  int master = -1;
  int slave = -1;
  SystemClock clock;
  std::unique_ptr<platform::Terminal> terminal;
};

// A device that plays nothing but keeps each sound's time on the loudspeaker's timeline.
class TimeKeepingDevice final : public ToneDevice {
 public:
  bool ready() const override { return true; }
  bool play(double, Micros, Micros) override { return true; }
};

struct Case {
  const char* name;
  double length;  // what the sounds hold the game for by their own lengths, in µs
  std::function<void(Game&)> sounds;
};

// Median and worst hold of `runs` runs, each on a fresh game (a quiet loudspeaker), after one
// run that draws the table.
void measure(const char* device, const Case& c, int runs, PtyTerminal& pty, ToneDevice& tones) {
  GameRandom random;
  std::vector<double> overhead;
  for (int i = 0; i <= runs; ++i) {
    Game game(Ports{*pty.terminal, *pty.terminal, pty.clock, tones, random}, {});
    const double held = microsOf([&] { c.sounds(game); });
    pty.drain();
    if (i > 0) overhead.push_back(held - c.length);
  }
  const double typical = median(overhead);
  printFigure({format("Tones: %s, held beyond its length, %s (median of %d; worst %.0f µs)", c.name,
                      device, runs, percentile(overhead, 1.0)),
               format("%.0f µs", typical), format("own length: %.0f µs", c.length),
               (c.length + typical) / c.length, "under 1 ms", typical < 1000});
}

void timeline(const char* device, ToneDevice& tones, int runs, PtyTerminal& pty) {
  const double prompt = lengthOf("L64T200N70");
  const double promptSilence = static_cast<double>(readToneText("L64T200N70")[0].silence().count());
  const double beepLength = static_cast<double>(Speaker::beepLength.count());
  const std::vector<Case> cases = {
      {"the prompt tone", prompt, [](Game& g) { playPromptTone(g.speaker, g.state.soundOn); }},
      {"two prompt tones", 2 * prompt + promptSilence,
       [](Game& g) {
         playPromptTone(g.speaker, g.state.soundOn);
         playPromptTone(g.speaker, g.state.soundOn);
       }},
      {"the beep, then the prompt tone", beepLength + prompt,
       [](Game& g) {
         beep(g.speaker);
         playPromptTone(g.speaker, g.state.soundOn);
       }},
  };
  for (const Case& c : cases)
    measure(device, c, runs, pty, tones);
}

#ifdef BLACKJACK_HAVE_ALSA
// ALSA's default device as a WAV file in a folder of this program's own.
struct WavDevice {
  WavDevice() {
    std::string pattern = (fs::temp_directory_path() / "tone-hold-XXXXXX").string();
    dir = mkdtemp(pattern.data());
    std::ofstream(dir / "asound.conf")
        << "pcm.!default {\n  type file\n  format \"wav\"\n  file \""
        << (dir / "tones.wav").string() << "\"\n  slave.pcm { type null }\n}\n";
    setenv("ALSA_CONFIG_PATH", (dir / "asound.conf").c_str(), 1);
  }
  ~WavDevice() { fs::remove_all(dir); }
  fs::path dir;
};
#endif

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(3, std::atoi(argv[1])) : 15;
  std::setlocale(LC_ALL, "");
  PtyTerminal pty;
  TimeKeepingDevice keepsTime;
  timeline("a device that plays nothing but keeps the time", keepsTime, runs, pty);
#ifdef BLACKJACK_HAVE_ALSA
  WavDevice wav;
  // The device opens at the first sound that asks whether it is ready: alsa-lib is loaded
  // then, and its configuration read.
  auto alsa = std::make_unique<platform::AlsaToneDevice>();
  bool ready = false;
  const double open = microsOf([&] { ready = alsa->ready(); });
  if (!ready) {
    std::fprintf(stderr, "tone_hold: ALSA's file device did not open\n");
    return 1;
  }
  timeline("ALSA's default device to a WAV file", *alsa, runs, pty);
  const double prompt = lengthOf("L64T200N70");
  const ToneNote note = readToneText("L64T200N70").front();
  const double write = microsOf([&] { alsa->play(note.hz, note.length(), note.silence()); });
  const double close = microsOf([&] { alsa->close(); });
  printFigure(
      {"Tones: at the first sound, loading alsa-lib and opening its default device (a "
       "WAV file)",
       format("%.0f µs", open), format("prompt tone: %.0f µs", prompt), open / prompt, "",
       std::nullopt});
  printFigure({"Tones: writing one prompt tone to it", format("%.0f µs", write),
               format("prompt tone: %.0f µs", prompt), write / prompt, "", std::nullopt});
  printFigure({"Tones: draining and closing it", format("%.0f µs", close),
               format("prompt tone: %.0f µs", prompt), close / prompt, "", std::nullopt});
#else
  std::fprintf(stderr, "tone_hold: built without ALSA\n");
#endif
  return 0;
}
