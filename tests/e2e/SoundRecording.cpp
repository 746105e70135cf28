#include "SoundRecording.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace blackjack::e2e {

namespace {

const char* const kConfig = "asound.conf";
const char* const kWav = "sounds.wav";

std::uint32_t little(const std::string& bytes, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i)
    value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// The first channel's samples of a 16-bit PCM WAV file whose header counts all of its data.
struct Samples {
  double rate = 0;
  std::vector<std::int16_t> values;
};

std::optional<Samples> samplesOf(const std::string& wav) {
  if (wav.size() < 12 || wav.compare(0, 4, "RIFF") != 0 || wav.compare(8, 4, "WAVE") != 0) {
    return std::nullopt;
  }
  Samples samples;
  std::size_t frame = 0;
  for (std::size_t chunk = 12; chunk + 8 <= wav.size();) {
    const std::size_t size = little(wav, chunk + 4, 4);
    const std::size_t body = chunk + 8;
    if (wav.compare(chunk, 4, "fmt ") == 0) {
      samples.rate = little(wav, body + 4, 4);
      frame = 2 * little(wav, body + 2, 2);
    } else if (wav.compare(chunk, 4, "data") == 0) {
      if (frame == 0 || body + size != wav.size()) return std::nullopt;
      for (std::size_t at = body; at + frame <= wav.size(); at += frame)
        samples.values.push_back(static_cast<std::int16_t>(little(wav, at, 2)));
      return samples;
    }
    chunk = body + size + (size & 1);
  }
  return std::nullopt;
}

// The sound a half period of the square wave belongs to, by its length: sounds follow each
// other without a zero between them, but each starts a whole new half period.
char soundOfHalfPeriod(double seconds) {
  const double hz = 0.5 / seconds;
  if (hz > 2000) return 'P';
  if (hz > 840 && hz < 1000) return 'H';
  if (hz > 770 && hz < 830) return 'B';
  return '?';
}

}  // namespace

SoundRecording::SoundRecording(const ScratchFolder& folder) : folder_(folder) {
  folder_.write(kConfig, "pcm.!default {\n  type file\n  format \"wav\"\n  file \"" +
                             (folder_ / kWav).string() + "\"\n  slave.pcm { type null }\n}\n");
}

SessionOptions SoundRecording::sessionOptions() const {
  SessionOptions options;
  options.environment.push_back("ALSA_CONFIG_PATH=" + (folder_ / kConfig).string());
  return options;
}

std::optional<std::string> SoundRecording::sounds() const {
  const std::optional<Samples> samples = samplesOf(folder_.read(kWav));
  if (!samples || samples->rate <= 0) return std::nullopt;
  // Half periods of one kind in a row make one sound; a silence ends it, and so does a half
  // period of another kind. A tone cut off in the middle of a half period leaves a short one
  // at its end, which is no sound of its own.
  std::string letters;
  char kind = 0;
  std::size_t halves = 0;
  std::size_t length = 0;
  auto endSound = [&] {
    if (halves >= 3) {
      // Beeps one after the other make one sound as long as all of them.
      const auto count = kind == 'B' ? std::lround(length / samples->rate / 0.22) : 1;
      letters.append(static_cast<std::size_t>(count), kind);
    }
    kind = 0;
    halves = length = 0;
  };
  const std::vector<std::int16_t>& v = samples->values;
  for (std::size_t at = 0; at < v.size();) {
    if (v[at] == 0) {
      endSound();
      ++at;
      continue;
    }
    const std::size_t start = at;
    while (at < v.size() && v[at] != 0 && (v[at] > 0) == (v[start] > 0))
      ++at;
    const char half = soundOfHalfPeriod((at - start) / samples->rate);
    const bool lastOfItsTone = at == v.size() || v[at] == 0;
    if (half != kind && !(lastOfItsTone && halves > 0)) endSound();
    if (kind == 0) kind = half;
    ++halves;
    length += at - start;
  }
  endSound();
  return letters;
}

}  // namespace blackjack::e2e
