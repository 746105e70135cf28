#include "platform/alsa/AlsaToneDevice.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <vector>

namespace blackjack::platform {

namespace {

constexpr unsigned wantedRate = 48'000;
// Room for the longest sound (the beep, 0.22 s) with time to spare; a near-empty buffer adds
// no delay, since the device starts on the first frame written.
constexpr unsigned wantedBufferMicros = 500'000;
// Well below full scale: a square wave is loud for its level.
constexpr std::int16_t level = 8'000;

// alsa-lib reports its troubles on stderr, which would write over the table; the game has
// nothing to say about them either, since it goes on without sound.
void ignoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

template <typename T, void (*release)(T*)>
struct Released {
  void operator()(T* p) const { release(p); }
};
using HwParams =
    std::unique_ptr<snd_pcm_hw_params_t, Released<snd_pcm_hw_params_t, snd_pcm_hw_params_free>>;
using SwParams =
    std::unique_ptr<snd_pcm_sw_params_t, Released<snd_pcm_sw_params_t, snd_pcm_sw_params_free>>;

struct Format {
  unsigned rate = wantedRate;
  unsigned channels = 1;
};

// Mono 16-bit samples at a rate near 48000 that the device accepts; the device starts playing
// as soon as anything is written.
bool configure(snd_pcm_t* pcm, Format& format) {
  snd_pcm_hw_params_t* hwRaw = nullptr;
  if (snd_pcm_hw_params_malloc(&hwRaw) < 0) return false;
  const HwParams hw(hwRaw);
  unsigned bufferMicros = wantedBufferMicros;
  if (snd_pcm_hw_params_any(pcm, hw.get()) < 0 ||
      snd_pcm_hw_params_set_access(pcm, hw.get(), SND_PCM_ACCESS_RW_INTERLEAVED) < 0 ||
      snd_pcm_hw_params_set_format(pcm, hw.get(), SND_PCM_FORMAT_S16) < 0 ||
      snd_pcm_hw_params_set_channels_near(pcm, hw.get(), &format.channels) < 0 ||
      snd_pcm_hw_params_set_rate_near(pcm, hw.get(), &format.rate, nullptr) < 0 ||
      snd_pcm_hw_params_set_buffer_time_near(pcm, hw.get(), &bufferMicros, nullptr) < 0 ||
      snd_pcm_hw_params(pcm, hw.get()) < 0) {
    return false;
  }
  snd_pcm_sw_params_t* swRaw = nullptr;
  if (snd_pcm_sw_params_malloc(&swRaw) < 0) return false;
  const SwParams sw(swRaw);
  return snd_pcm_sw_params_current(pcm, sw.get()) >= 0 &&
         snd_pcm_sw_params_set_start_threshold(pcm, sw.get(), 1) >= 0 &&
         snd_pcm_sw_params(pcm, sw.get()) >= 0 && format.rate > 0 && format.channels > 0;
}

}  // namespace

struct AlsaToneDevice::Device {
  snd_pcm_t* pcm = nullptr;
  Format format;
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
    snd_pcm_sframes_t free = snd_pcm_avail_update(pcm);
    if (free >= 0) return free;
    if (snd_pcm_recover(pcm, static_cast<int>(free), 1) < 0) return free;
    return snd_pcm_avail_update(pcm);
  }

  // Writes what the buffer has room for now and drops the rest: waiting for room would hold
  // the game longer than the sound lasts. False when the device is lost for good.
  bool write() {
    const std::size_t total = samples.size() / format.channels;
    std::size_t done = 0;
    for (int attempt = 0; attempt < 2 && done < total; ++attempt) {
      const snd_pcm_sframes_t free = room();
      if (free == -EAGAIN) return true;
      if (free < 0) return false;
      const auto count = std::min<std::size_t>(static_cast<std::size_t>(free), total - done);
      if (count == 0) return true;
      const snd_pcm_sframes_t written =
          snd_pcm_writei(pcm, samples.data() + done * format.channels, count);
      if (written == -EAGAIN) return true;
      if (written < 0) {
        if (snd_pcm_recover(pcm, static_cast<int>(written), 1) < 0) return false;
        continue;
      }
      done += static_cast<std::size_t>(written);
    }
    return true;
  }
};

AlsaToneDevice::AlsaToneDevice() = default;

// Reading ALSA's configuration takes about a millisecond before the device opens (or is found
// missing), so it is done at the first sound, by which time the table is on the screen, and
// not before the game has shown anything.
void AlsaToneDevice::open() const {
  if (tried_) return;
  tried_ = true;
  snd_lib_error_set_handler(&ignoreAlsaMessage);
  snd_pcm_t* pcm = nullptr;
  if (snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) return;
  Format format;
  if (!configure(pcm, format)) {
    snd_pcm_close(pcm);
    return;
  }
  device_ = std::make_unique<Device>();
  device_->pcm = pcm;
  device_->format = format;
}

AlsaToneDevice::~AlsaToneDevice() {
  close();
}

bool AlsaToneDevice::ready() const {
  open();
  return device_ != nullptr;
}

void AlsaToneDevice::play(double hz, Micros length, Micros silence) {
  if (!ready()) return;
  // The silence is written too, so the gaps between sounds are kept in what the device plays.
  device_->fill(hz, device_->frames(length), device_->frames(silence));
  if (!device_->write()) {
    snd_pcm_close(device_->pcm);
    device_.reset();
  }
}

void AlsaToneDevice::close() {
  if (!device_) return;
  // Draining lets the last sound finish, and is what completes a sound file's header.
  snd_pcm_nonblock(device_->pcm, 0);
  snd_pcm_drain(device_->pcm);
  snd_pcm_close(device_->pcm);
  device_.reset();
}

}  // namespace blackjack::platform
