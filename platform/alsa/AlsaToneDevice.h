#pragma once

#include <chrono>
#include <memory>

#include "sound/ToneDevice.h"

namespace blackjack::platform {

class AlsaOpening;

// Square-wave tones on the machine's default ALSA device, opened once, away from the game's
// thread, at the first sound, and kept open for the whole game, or until a sound fails to be
// written. Never prints and never waits for the sound; ready() is false where no device opens,
// and while one is still opening after the first sound gave up waiting for it.
class AlsaToneDevice final : public ToneDevice {
 public:
  // How long the first sound waits for the device to open. A device opens in a few
  // milliseconds and a sound server answers in tens of them; one that takes longer costs the
  // first sounds only (the bell stands in for the beep), never a game held.
  static constexpr std::chrono::milliseconds openingPatience{500};

  AlsaToneDevice();
  ~AlsaToneDevice() override;
  AlsaToneDevice(const AlsaToneDevice&) = delete;
  AlsaToneDevice& operator=(const AlsaToneDevice&) = delete;

  bool ready() const override;
  bool play(double hz, Micros length, Micros silence) override;
  // Lets what is queued finish and closes the device (also done by the destructor).
  void close();

 private:
  struct Device;
  // Starts opening the device the first time a sound asks for it, and takes it once open.
  void open() const;

  mutable bool tried_ = false;
  mutable std::unique_ptr<AlsaOpening> opening_;  // while the device is being opened
  mutable std::unique_ptr<Device> device_;
};

}  // namespace blackjack::platform
