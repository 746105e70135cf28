#include "platform/alsa/AlsaToneDevice.h"

namespace blackjack::platform {

struct AlsaToneDevice::Device {};

AlsaToneDevice::AlsaToneDevice() = default;
AlsaToneDevice::~AlsaToneDevice() = default;
bool AlsaToneDevice::ready() const {
  return false;
}
void AlsaToneDevice::play(double, Micros, Micros) {}
void AlsaToneDevice::close() {}

}  // namespace blackjack::platform
