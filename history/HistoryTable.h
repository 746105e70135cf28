#pragma once

#include <string>
#include <vector>

#include "history/SessionLine.h"

namespace blackjack::history {

// The last `shown` sessions, one a line under the columns' names, then the totals over every
// session kept; French, as the table speaks.
std::string sessionTable(const std::vector<SessionLine>& sessions, std::size_t shown = 20);

// The balance at the start of the first of `sessions` (taken as 0) and after each of their
// rounds, each session going on from where the one before ended.
std::vector<float> balanceRun(const std::vector<SessionLine>& sessions);

}  // namespace blackjack::history
