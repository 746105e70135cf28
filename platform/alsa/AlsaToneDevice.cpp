#include "platform/alsa/AlsaToneDevice.h"

#include "platform/alsa/AlsaLibrary.h"
#include "platform/alsa/AlsaOpening.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

namespace blackjack::platform {

namespace {

// Well below full scale: a square wave is loud for its level.
constexpr std::int16_t level = 8'000;

// alsa-lib reports its troubles on stderr, which would write over the table; the game has
// nothing to say about them either, since it goes on without sound.
void ignoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

struct AlsaToneDevice::Device {
  const AlsaLibrary& lib;
  snd_pcm_t* pcm = nullptr;
  PcmFormat format;
  std::vector<std::int16_t> samples;  // kept between sounds to spare the allocations

  std::size_t frames(Micros length) const {
    if (length <= Micros{0}) return 0;
    return static_cast<std::size_t>(std::llround(length.count() * 1e-6 * format.rate));
  }

  // A square wave from the start of its cycle, then nothing, on every channel.
  void fill(double hz, std::size_t toneFrames, std::size_t silenceFrames) {
    const std::size_t channels = format.channels;
    samples.assign((toneFrames + silenceFrames) * channels, 0);
    if (hz <= 0) return;
    const double step = hz / format.rate;
    double phase = 0;
    for (std::size_t frame = 0; frame < toneFrames; ++frame) {
      std::fill_n(samples.begin() + static_cast<std::ptrdiff_t>(frame * channels), channels,
                  phase < 0.5 ? level : static_cast<std::int16_t>(-level));
      phase += step;
      if (phase >= 1) phase -= std::floor(phase);
    }
  }

  // Room in the device's buffer, after putting it right if it ran dry or was suspended.
  snd_pcm_sframes_t room() {
    snd_pcm_sframes_t free = lib.availUpdate(pcm);
    if (free >= 0) return free;
    if (lib.recover(pcm, static_cast<int>(free), 1) < 0) return free;
    return lib.availUpdate(pcm);
  }

  // Writes what the buffer has room for now and drops the rest: waiting for room would hold
  // the game longer than the sound lasts. A device that takes its frames at once (a file)
  // is given the whole sound. False when the device is lost for good.
  bool write() {
    const std::size_t total = samples.size() / format.channels;
    std::size_t done = 0;
    for (int recoveries = 0; done < total;) {
      const snd_pcm_sframes_t free = room();
      if (free == -EAGAIN) return true;
      if (free < 0) return false;
      const auto count = std::min<std::size_t>(static_cast<std::size_t>(free), total - done);
      if (count == 0) return true;
      const snd_pcm_sframes_t written =
          lib.writei(pcm, samples.data() + done * format.channels, count);
      if (written == -EAGAIN) return true;
      if (written < 0) {
        if (++recoveries > 1 || lib.recover(pcm, static_cast<int>(written), 1) < 0) return false;
        continue;
      }
      done += static_cast<std::size_t>(written);
    }
    return true;
  }
};

AlsaToneDevice::AlsaToneDevice() = default;

// Loading alsa-lib and reading ALSA's configuration take about a millisecond before the device
// opens (or is found missing), so they wait for the first sound: a game that never sounds
// through a device never pays for them. Only that sound waits for the opening; a later one
// finds it done or goes without.
void AlsaToneDevice::open() const {
  std::chrono::milliseconds patience{0};
  if (!tried_) {
    tried_ = true;
    const AlsaLibrary* lib = alsaLibrary();
    if (lib == nullptr) return;
    lib->errorSetHandler(&ignoreAlsaMessage);
    opening_ = std::make_unique<AlsaOpening>(*lib);
    patience = openingPatience;
  }
  if (!opening_ || !opening_->ended(patience)) return;
  if (const std::optional<OpenedPcm> opened = opening_->take()) {
    device_ = std::make_unique<Device>(Device{*alsaLibrary(), opened->pcm, opened->format, {}});
  }
  opening_.reset();
}

AlsaToneDevice::~AlsaToneDevice() {
  close();
}

bool AlsaToneDevice::ready() const {
  open();
  return device_ != nullptr;
}

bool AlsaToneDevice::play(double hz, Micros length, Micros silence) {
  if (!ready()) return false;
  // The silence is written too, so the gaps between sounds are kept in what the device plays.
  device_->fill(hz, device_->frames(length), device_->frames(silence));
  if (device_->write()) return true;
  // A device that failed once is given up: every later sound goes the way of no device.
  device_->lib.close(device_->pcm);
  device_.reset();
  return false;
}

void AlsaToneDevice::close() {
  if (!device_) return;
  // Draining lets the last sound finish, and is what completes a sound file's header.
  device_->lib.nonblock(device_->pcm, 0);
  device_->lib.drain(device_->pcm);
  device_->lib.close(device_->pcm);
  device_.reset();
}

}  // namespace blackjack::platform
