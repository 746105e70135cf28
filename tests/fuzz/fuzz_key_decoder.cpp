// The key decoder on any bytes in any cuts and at any times. Whatever arrives, a decoded key is
// either a character the game can see or a key without one (code 0 with a scan code); nothing
// is left unsettled once the Escape delay has passed, and the keys waiting never outgrow the
// bytes fed.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/KeyDecoder.h"

using blackjack::Key;
using blackjack::Micros;
using blackjack::platform::KeyDecoder;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  KeyDecoder decoder;
  Micros now{0};
  std::size_t fed = 0;
  std::size_t keys = 0;
  while (size > 0) {
    // One byte says how many bytes the next read brings and how long after the last one.
    const std::uint8_t control = *data++;
    --size;
    const std::size_t length = std::min<std::size_t>(control & 15, size);
    now += Micros{(control >> 4) * 5'000};
    decoder.feed(std::string_view(reinterpret_cast<const char*>(data), length), now);
    data += length;
    size -= length;
    fed += length;
    while (auto key = decoder.next(now)) {
      ++keys;
      if (key->code == 27 && key->scan != 0) std::abort();
      if (key->code == 0 && key->scan == 0) std::abort();
    }
    if (keys > fed) std::abort();
  }
  // Once the delay has passed, nothing stays half-read.
  now += KeyDecoder::escapeDelay;
  while (decoder.next(now)) {
  }
  if (decoder.settleAt()) std::abort();
  return 0;
}
