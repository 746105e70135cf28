#pragma once

#include <string_view>

namespace blackjack {

// What the dealer says when a player hand is settled, chosen by remarkIndex (the total of the
// hand that ended last, modulo 5). The trailing blanks are part of each remark.
std::string_view winRemark(int remarkIndex);
std::string_view lossRemark(int remarkIndex);

}  // namespace blackjack
