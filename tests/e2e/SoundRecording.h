#pragma once

// The game's sounds caught in a WAV file: an ALSA configuration of the test's own sends the
// default device to the file, and the file is read back as the list of sounds played.

#include <optional>
#include <string>

#include "PtySession.h"
#include "ScratchFolder.h"

namespace blackjack::e2e {

class SoundRecording {
 public:
  // Writes the configuration into `folder`.
  explicit SoundRecording(const ScratchFolder& folder);

  // The game's environment, with ALSA reading this configuration only.
  SessionOptions sessionOptions() const;

  // The sounds in the order played, one letter each: P the prompt tone (3520 Hz), H the
  // hole-card tone (880 Hz), B the beep (800 Hz, 0.22 s), ? anything else. Nothing when the
  // file is missing or incomplete (the game is built without ALSA, or has not ended yet).
  std::optional<std::string> sounds() const;

 private:
  const ScratchFolder& folder_;
};

}  // namespace blackjack::e2e
