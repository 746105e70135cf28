/*
 * Tries the colon-separated directories of PATH in order and returns the first candidate that
 * access() lets this process execute.
 */
#include "OnPath.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace blackjack::e2e {

std::optional<std::string> onPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
  for (std::size_t start = 0; start <= dirs.size();) {
    // After the last colon find gives npos, cut here to the size, so the next start ends the loop.
    const std::size_t end = std::min(dirs.find(':', start), dirs.size());
    const std::string candidate = dirs.substr(start, end - start) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return std::nullopt;
}

}  // namespace blackjack::e2e
