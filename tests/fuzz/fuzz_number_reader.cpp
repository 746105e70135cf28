// The typed bet line: any bytes, never a crash, an overflow, an infinity or a not-a-number.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/NumberReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const float value =
      blackjack::typedNumberValue(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!std::isfinite(value)) std::abort();
  return 0;
}
