#pragma once

#include <optional>
#include <string>

namespace blackjack::e2e {

// The full name of program `name` as the shell would find it on PATH; nothing when it is not
// installed (the test that needs it is then skipped).
std::optional<std::string> onPath(const std::string& name);

}  // namespace blackjack::e2e
