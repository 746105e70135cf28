#pragma once

#include <alsa/asoundlib.h>

#include <chrono>
#include <memory>
#include <optional>

#include "platform/alsa/AlsaLibrary.h"

namespace blackjack::platform {

struct PcmFormat {
  unsigned rate = 0;
  unsigned channels = 0;
};

// A device open and set up for the tones' samples.
struct OpenedPcm {
  snd_pcm_t* pcm = nullptr;
  PcmFormat format;
};

// The default device opened and set up on a thread of its own. Setting up a device can block
// without end, whatever the open was told (a file device on a FIFO nobody reads, a sound
// server that never answers), and no call of alsa-lib's can be given a deadline: the game only
// waits for it so long. A wait that gives up leaves the opening going on, for a later sound to
// find done.
class AlsaOpening {
 public:
  explicit AlsaOpening(const AlsaLibrary& lib);
  // A device that opened and was never taken is closed, now or when its opening ends.
  ~AlsaOpening();
  AlsaOpening(const AlsaOpening&) = delete;
  AlsaOpening& operator=(const AlsaOpening&) = delete;

  // Waits at most `patience` for the opening to end. A signal caught meanwhile ends the wait at
  // once, so that the game acts on it (Ctrl-C leaves at once). True once it has ended.
  bool ended(std::chrono::milliseconds patience);
  // Once ended: the device, which the caller then owns; nothing where none opened.
  std::optional<OpenedPcm> take();

 private:
  struct Shared;
  // The thread's work: opens, then hands the device over (or closes it, if it was abandoned).
  static void openAway(const AlsaLibrary& lib, std::shared_ptr<Shared> shared);

  const AlsaLibrary& lib_;
  std::shared_ptr<Shared> shared_;  // also held by the thread, which may outlive this
};

}  // namespace blackjack::platform
