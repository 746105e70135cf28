#pragma once

#include <memory>

#include "sound/ToneDevice.h"

namespace blackjack::platform {

// Square-wave tones on the machine's default ALSA device, opened once without blocking, at the
// first sound, and kept open for the whole game, or until a sound fails to be written. Never
// prints and never waits for the sound; ready() is false where no device opens.
class AlsaToneDevice final : public ToneDevice {
 public:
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
  // Opens the device the first time a sound asks for it.
  void open() const;

  mutable bool tried_ = false;
  mutable std::unique_ptr<Device> device_;
};

}  // namespace blackjack::platform
