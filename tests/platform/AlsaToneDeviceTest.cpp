// The real audio path, on any machine: a configuration of the test's own sends ALSA's default
// device to a WAV file (or to a device that cannot open), and the samples written are measured.
// Each case runs the device in a child process, so the configuration is the only one that
// process ever reads.
#ifdef BLACKJACK_HAVE_ALSA

#include "platform/alsa/AlsaToneDevice.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "display/Console.h"
#include "sound/Speaker.h"
#include "sound/ToneText.h"
#include "support/Fakes.h"
#include "wait/Wait.h"

namespace blackjack::platform {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A folder of the test's own with an ALSA configuration in it; removed at the end.
struct AlsaSandbox {
  AlsaSandbox() {
    std::string pattern = (fs::temp_directory_path() / "alsa-tone-XXXXXX").string();
    dir = mkdtemp(pattern.data());
  }
  ~AlsaSandbox() { fs::remove_all(dir); }

  void configure(const std::string& text) const { std::ofstream(config()) << text; }

  fs::path config() const { return dir / "asound.conf"; }
  fs::path wav() const { return dir / "tones.wav"; }

  // Runs `work` in a child process that reads only this configuration, its stderr caught.
  // Returns the child's exit status; a child still running after a long while is killed, so
  // that a device that holds it fails the test rather than holding it too.
  int runChild(const std::function<int()>& work) const {
    const fs::path errors = dir / "stderr.txt";
    const pid_t pid = fork();
    if (pid == 0) {
      const int fd = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      dup2(fd, STDERR_FILENO);
      setenv("ALSA_CONFIG_PATH", config().c_str(), 1);
      _exit(work());
    }
    int status = -1;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (waitpid(pid, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > giveUp) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    stderrText = readFile(errors);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  fs::path dir;
  mutable std::string stderrText;
};

std::string wavConfig(const fs::path& file) {
  return "pcm.!default {\n  type file\n  format \"wav\"\n  file \"" + file.string() +
         "\"\n  slave.pcm { type null }\n}\n";
}

// The first channel of a 16-bit PCM WAV file, or nothing where the file is not one, or where
// its header does not give the length of what follows.
struct Wav {
  unsigned rate = 0;
  unsigned channels = 0;
  std::vector<std::int16_t> samples;
};

std::optional<Wav> parseWav(const std::string& bytes) {
  auto u32 = [&](std::size_t at) {
    std::uint32_t v = 0;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
  };
  auto u16 = [&](std::size_t at) {
    std::uint16_t v = 0;
    std::memcpy(&v, bytes.data() + at, 2);
    return v;
  };
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
    return std::nullopt;
  Wav wav;
  for (std::size_t at = 12; at + 8 <= bytes.size();) {
    const std::string id = bytes.substr(at, 4);
    const std::size_t size = u32(at + 4);
    const std::size_t body = at + 8;
    if (id == "fmt ") {
      if (u16(body) != 1 || u16(body + 14) != 16) return std::nullopt;
      wav.channels = u16(body + 2);
      wav.rate = u32(body + 4);
    } else if (id == "data") {
      if (wav.channels == 0 || body + size != bytes.size()) return std::nullopt;
      for (std::size_t p = body; p + 2 <= body + size; p += 2 * wav.channels) {
        wav.samples.push_back(static_cast<std::int16_t>(u16(p)));
      }
      return wav;
    }
    at = body + size + (size & 1);
  }
  return std::nullopt;
}

// One stretch of sound between silences, measured by its rising zero crossings.
struct Stretch {
  double seconds;
  double hz;
  double silenceAfter;  // seconds of nothing up to the next stretch, or the end
};

std::vector<Stretch> stretchesOf(const Wav& wav) {
  std::vector<Stretch> found;
  const std::vector<std::int16_t>& s = wav.samples;
  std::size_t at = 0;
  while (at < s.size() && s[at] == 0)
    ++at;
  while (at < s.size()) {
    const std::size_t start = at;
    std::vector<std::size_t> rising;
    for (; at < s.size() && s[at] != 0; ++at) {
      if (at > start && s[at - 1] < 0 && s[at] > 0) rising.push_back(at);
    }
    const std::size_t end = at;
    while (at < s.size() && s[at] == 0)
      ++at;
    const double hz = rising.size() < 2 ? 0
                                        : (rising.size() - 1) * double(wav.rate) /
                                              double(rising.back() - rising.front());
    found.push_back({double(end - start) / wav.rate, hz, double(at - end) / wav.rate});
  }
  return found;
}

TEST(AlsaToneDevice, WritesEachSoundAsASquareWaveWithItsSilence) {
  const AlsaSandbox sandbox;
  sandbox.configure(wavConfig(sandbox.wav()));
  const int status = sandbox.runChild([] {
    AlsaToneDevice device;
    if (!device.ready()) return 2;
    for (const char* text : {"L64T200N70", "L64T200N46"}) {
      for (const ToneNote& note : readToneText(text)) {
        device.play(note.hz, note.length(), note.silence());
      }
    }
    device.play(Speaker::beepHz, Speaker::beepLength, Micros{0});
    device.close();
    return device.ready() ? 3 : 0;
  });
  ASSERT_EQ(status, 0);
  EXPECT_EQ(sandbox.stderrText, "");

  const std::optional<Wav> wav = parseWav(readFile(sandbox.wav()));
  ASSERT_TRUE(wav) << "not a complete 16-bit WAV file";
  EXPECT_EQ(wav->channels, 1u);
  EXPECT_EQ(wav->rate, 48'000u);
  const std::vector<Stretch> stretches = stretchesOf(*wav);
  ASSERT_EQ(stretches.size(), 3u);
  struct Expected {
    double hz;
    double seconds;
    double silenceAfter;
  };
  const Expected expected[] = {
      {3520, 0.013731, 0.001716}, {880, 0.013731, 0.001716}, {800, 0.22, 0}};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(stretches[i].hz, expected[i].hz, expected[i].hz * 0.01);
    EXPECT_NEAR(stretches[i].seconds, expected[i].seconds, 0.002);
    EXPECT_NEAR(stretches[i].silenceAfter, expected[i].silenceAfter, 0.0005);
  }
}

TEST(AlsaToneDevice, WithoutADeviceItIsNotReadyAndSaysNothing) {
  const char* configs[] = {
      "pcm.!default { type hw card 7 device 0 }\n",  // no such card
      "",  // no default at all: alsa-lib complains about it on stderr, unless silenced
  };
  for (const char* config : configs) {
    SCOPED_TRACE(config);
    const AlsaSandbox sandbox;
    sandbox.configure(config);
    const int status = sandbox.runChild([] {
      AlsaToneDevice device;
      const bool ready = device.ready();
      device.play(880, Micros{13'731}, Micros{1'716});
      device.close();
      return ready ? 1 : 0;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(sandbox.stderrText, "");
  }
}

// The game's loudspeaker on the default device, with the sound effects on; the screen counts
// the bells and the clock stands still unless a tone holds the game.
struct GameSpeaker {
  blackjack::testing::VirtualClock clock;
  blackjack::testing::ScriptedInput input{clock};
  blackjack::testing::RecordingScreen screen;
  Console console;
  int soundOn = 1;
  Wait wait{console, screen, input, clock, soundOn};
  AlsaToneDevice device;
  Speaker speaker{device, screen, wait, clock};
};

// A file device that opens but cannot write: into a folder that does not exist, or to a
// full disk. The first sound already reports its failure, so that it can be answered (the
// beep by the terminal bell), and the device is given up at once, without a word on stderr.
// The parameter names the file; empty, a file in a folder of the sandbox that does not exist.
class FailingDevice : public ::testing::TestWithParam<std::string> {
 protected:
  static std::string failingFile(const AlsaSandbox& sandbox) {
    return GetParam().empty() ? (sandbox.dir / "missing" / "t.wav").string() : GetParam();
  }
};

TEST_P(FailingDevice, FailsOnTheFirstSoundAndIsGivenUpQuietly) {
  const AlsaSandbox sandbox;
  sandbox.configure(wavConfig(failingFile(sandbox)));
  const int status = sandbox.runChild([] {
    AlsaToneDevice device;
    if (!device.ready()) return 2;
    if (device.play(Speaker::beepHz, Speaker::beepLength, Micros{0})) return 3;
    if (device.ready()) return 4;
    if (device.play(Speaker::beepHz, Speaker::beepLength, Micros{0})) return 5;
    device.close();
    return 0;
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(sandbox.stderrText, "");
}

// The game's loudspeaker on that device: every beep is heard as the terminal bell, the first
// one included, and no tone holds the game.
TEST_P(FailingDevice, EachBeepRingsTheBellOnce) {
  const AlsaSandbox sandbox;
  sandbox.configure(wavConfig(failingFile(sandbox)));
  for (const int beeps : {2, 5}) {
    const int status = sandbox.runChild([beeps] {
      GameSpeaker game;
      for (int i = 0; i < beeps; ++i) {
        game.speaker.beep();
        game.speaker.playTone(3520, Micros{13'731}, Micros{1'716});
      }
      if (game.clock.now() != Micros{0}) return 100;
      return game.screen.bells;
    });
    EXPECT_EQ(status, beeps);
  }
  EXPECT_EQ(sandbox.stderrText, "");
}

INSTANTIATE_TEST_SUITE_P(AlsaToneDevice, FailingDevice, ::testing::Values("", "/dev/full"));

// A file device on a FIFO that nobody reads, as a sound server that has stopped answering
// would be: alsa-lib's setting up of the device opens the FIFO, and that open waits for a
// reader without end, whatever the device was opened with.
struct FifoDevice {
  explicit FifoDevice(const AlsaSandbox& sandbox) : fifo(sandbox.dir / "server.wav") {
    EXPECT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    sandbox.configure(wavConfig(fifo));
  }
  fs::path fifo;
};

using std::chrono::milliseconds;
using std::chrono::steady_clock;

milliseconds since(steady_clock::time_point start) {
  return std::chrono::duration_cast<milliseconds>(steady_clock::now() - start);
}

// The game's loudspeaker on that device: the first sound waits for it only a while, the beep
// rings the bell, no later sound waits at all, and the game ends without it.
TEST(AlsaToneDevice, ADeviceThatHoldsItsOpenIsNotWaitedFor) {
  const AlsaSandbox sandbox;
  const FifoDevice fifo(sandbox);
  const int status = sandbox.runChild([] {
    GameSpeaker game;
    Speaker& speaker = game.speaker;
    const auto start = steady_clock::now();
    speaker.playTone(3520, Micros{13'731}, Micros{1'716});
    const milliseconds first = since(start);
    if (first < AlsaToneDevice::openingPatience / 2) return 10;  // it did not open at all
    if (first > AlsaToneDevice::openingPatience * 4) return 11;
    const auto later = steady_clock::now();
    for (int i = 0; i < 3; ++i) {
      speaker.beep();
      speaker.playTone(3520, Micros{13'731}, Micros{1'716});
    }
    if (since(later) > AlsaToneDevice::openingPatience / 2) return 12;
    if (game.device.ready()) return 13;
    game.device.close();
    return game.screen.bells;
  });
  EXPECT_EQ(status, 3);
  EXPECT_EQ(sandbox.stderrText, "");
}

void onAlarm(int) {}

// Ctrl-C while the first sound waits for the device: the wait ends at once, and the game can
// act on the signal.
TEST(AlsaToneDevice, ASignalEndsTheWaitForTheDevice) {
  const AlsaSandbox sandbox;
  const FifoDevice fifo(sandbox);
  const int status = sandbox.runChild([] {
    struct sigaction action {};
    action.sa_handler = onAlarm;
    action.sa_flags = SA_RESTART;  // as the game's handlers are: the wait must not restart
    sigaction(SIGALRM, &action, nullptr);
    const itimerval soon{{0, 0}, {0, 50'000}};
    setitimer(ITIMER_REAL, &soon, nullptr);
    AlsaToneDevice device;
    const auto start = steady_clock::now();
    if (device.ready()) return 1;
    return since(start) < AlsaToneDevice::openingPatience * 3 / 4 ? 0 : 2;
  });
  EXPECT_EQ(status, 0);
}

// The FIFO finds its reader after the first sound gave up: the sounds after it reach it.
TEST(AlsaToneDevice, ADeviceThatOpensLateServesTheSoundsAfter) {
  const AlsaSandbox sandbox;
  const FifoDevice fifo(sandbox);
  const int status = sandbox.runChild([&fifo] {
    AlsaToneDevice device;
    if (device.ready()) return 1;
    const int reader = open(fifo.fifo.c_str(), O_RDONLY | O_NONBLOCK);
    if (reader < 0) return 2;
    const auto start = steady_clock::now();
    while (!device.ready()) {
      if (since(start) > milliseconds(10'000)) return 3;
      std::this_thread::sleep_for(milliseconds(5));
    }
    if (!device.play(Speaker::beepHz, Speaker::beepLength, Micros{0})) return 4;
    char head[4] = {};
    if (read(reader, head, sizeof head) != 4 || std::string(head, 4) != "RIFF") return 5;
    return 0;
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(sandbox.stderrText, "");
}

}  // namespace
}  // namespace blackjack::platform

#endif
