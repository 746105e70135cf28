#include "platform/alsa/AlsaOpening.h"

#include "platform/QuietThread.h"
#include "platform/WakeUp.h"

#include <poll.h>
#include <unistd.h>

#include <cstdint>
#include <mutex>
#include <system_error>

namespace blackjack::platform {

namespace {

constexpr unsigned wantedRate = 48'000;
// Room for the longest sound (the beep, 0.22 s) with time to spare; a near-empty buffer adds
// no delay, since the device starts on the first frame written.
constexpr unsigned wantedBufferMicros = 500'000;
// A sound file is written by alsa-lib only once more than a buffer's worth is waiting, so a
// file that cannot be written would take several sounds to show it. Its buffer is kept shorter
// than the shortest tone (13.7 ms): each sound reaches the file, or fails, as it is written.
constexpr unsigned fileBufferMicros = 10'000;

// Frees a parameter block of alsa-lib's when the configuring is done, however it ends.
template <typename T>
struct Freed {
  Freed(T* block, void (*release)(T*)) : block(block), release(release) {}
  ~Freed() { release(block); }
  Freed(const Freed&) = delete;
  Freed& operator=(const Freed&) = delete;
  T* block;
  void (*release)(T*);
};

// Mono 16-bit samples at a rate near 48000 that the device accepts; the device starts playing
// as soon as anything is written.
bool configure(const AlsaLibrary& lib, snd_pcm_t* pcm, PcmFormat& format) {
  snd_pcm_hw_params_t* hwRaw = nullptr;
  if (lib.hwMalloc(&hwRaw) < 0) return false;
  const Freed hw(hwRaw, lib.hwFree);
  unsigned bufferMicros =
      lib.type(pcm) == SND_PCM_TYPE_FILE ? fileBufferMicros : wantedBufferMicros;
  if (lib.hwAny(pcm, hw.block) < 0 ||
      lib.hwSetAccess(pcm, hw.block, SND_PCM_ACCESS_RW_INTERLEAVED) < 0 ||
      lib.hwSetFormat(pcm, hw.block, SND_PCM_FORMAT_S16) < 0 ||
      lib.hwSetChannelsNear(pcm, hw.block, &format.channels) < 0 ||
      lib.hwSetRateNear(pcm, hw.block, &format.rate, nullptr) < 0 ||
      lib.hwSetBufferTimeNear(pcm, hw.block, &bufferMicros, nullptr) < 0 ||
      lib.hwApply(pcm, hw.block) < 0) {
    return false;
  }
  snd_pcm_sw_params_t* swRaw = nullptr;
  if (lib.swMalloc(&swRaw) < 0) return false;
  const Freed sw(swRaw, lib.swFree);
  return lib.swCurrent(pcm, sw.block) >= 0 && lib.swSetStartThreshold(pcm, sw.block, 1) >= 0 &&
         lib.swApply(pcm, sw.block) >= 0 && format.rate > 0 && format.channels > 0;
}

// Non-blocking, so that a write never waits for room in the device's buffer.
std::optional<OpenedPcm> openDefault(const AlsaLibrary& lib) {
  OpenedPcm opened{nullptr, {wantedRate, 1}};
  if (lib.open(&opened.pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) {
    return std::nullopt;
  }
  if (!configure(lib, opened.pcm, opened.format)) {
    lib.close(opened.pcm);
    return std::nullopt;
  }
  return opened;
}

}  // namespace

struct AlsaOpening::Shared {
  std::mutex mutex;
  bool ended = false;
  bool abandoned = false;  // nobody will take the device: the thread closes it
  std::optional<OpenedPcm> opened;
  // Rings once the opening has ended. A timer, not a pipe or an eventfd: it is woken without
  // a byte written, so that all the game writes is what it writes to the terminal.
  std::optional<WakeUp> endedBell;

  Shared() {
    try {
      endedBell.emplace();
    } catch (const std::system_error&) {
    }
  }
};

AlsaOpening::AlsaOpening(const AlsaLibrary& lib) : lib_(lib), shared_(std::make_shared<Shared>()) {
  // Without a way to wait for it, or a thread to open it on, there is no device: the game
  // rings the bell rather than risk being held.
  if (!shared_->endedBell) {
    shared_->ended = true;
    return;
  }
  // The signals the game waits for are delivered to the game's thread, never to this one,
  // which may be held in the kernel for good.
  try {
    startQuietThread([lib = &lib, shared = shared_](std::stop_token) {
      openAway(*lib, shared);
    }).detach();
  } catch (const std::system_error&) {
    shared_->ended = true;
  }
}

AlsaOpening::~AlsaOpening() {
  const std::lock_guard lock(shared_->mutex);
  if (shared_->opened) lib_.close(shared_->opened->pcm);
  shared_->opened.reset();
  shared_->abandoned = true;
}

bool AlsaOpening::ended(std::chrono::milliseconds patience) {
  {
    const std::lock_guard lock(shared_->mutex);
    if (shared_->ended) return true;
  }
  if (patience.count() > 0) {
    pollfd ending{shared_->endedBell->fd(), POLLIN, 0};
    // Interrupted by a signal, poll is never restarted: the wait ends there.
    poll(&ending, 1, static_cast<int>(patience.count()));
  }
  const std::lock_guard lock(shared_->mutex);
  return shared_->ended;
}

std::optional<OpenedPcm> AlsaOpening::take() {
  const std::lock_guard lock(shared_->mutex);
  std::optional<OpenedPcm> opened = shared_->opened;
  shared_->opened.reset();
  return opened;
}

void AlsaOpening::openAway(const AlsaLibrary& lib, std::shared_ptr<Shared> shared) {
  std::optional<OpenedPcm> opened = openDefault(lib);
  {
    const std::lock_guard lock(shared->mutex);
    if (shared->abandoned && opened) lib.close(opened->pcm);
    if (!shared->abandoned) shared->opened = opened;
    shared->ended = true;
  }
  shared->endedBell->wake();
}

}  // namespace blackjack::platform
