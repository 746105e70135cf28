/*
 * Gives the dealer's words for a won or lost hand, picked by one shared index from two tables of
 * five texts.
 */
#include "play/Remarks.h"

#include <algorithm>
#include <array>

namespace blackjack {

namespace {

using RemarkTable = std::array<std::string_view, 5>;

constexpr RemarkTable winRemarks{"Les cartes sont contre moi      ", "Je vais perdre mon Job  !   ",
                                 "Tu es sur que ...         ", "Quel veinard .    ",
                                 "Je n'ai pas de chance. "};

constexpr RemarkTable lossRemarks{"Merci !", "Tu voudrais gagner ?  ", "Pas de Chance !     ",
                                  "Je vais vous plumer  !!!  ",
                                  "\xFE Hmm ...                             "};

// The sizes include the trailing blanks, so a text changed in length stops the build until its
// number here is changed too.
static_assert(winRemarks[0].size() == 32 && winRemarks[1].size() == 28 &&
              winRemarks[2].size() == 26 && winRemarks[3].size() == 18 &&
              winRemarks[4].size() == 23);
static_assert(lossRemarks[0].size() == 7 && lossRemarks[1].size() == 22 &&
              lossRemarks[2].size() == 20 && lossRemarks[3].size() == 26 &&
              lossRemarks[4].size() == 38);

// Any index above 4 takes the last remark and any below 1 the first.
std::string_view pick(const RemarkTable& table, int remarkIndex) {
  // The clamp comes before the cast, as a negative int would become a huge std::size_t.
  return table[static_cast<std::size_t>(std::clamp(remarkIndex, 0, 4))];
}

}  // namespace

// A last hand of 18 gives index 3, so a win is answered with "Quel veinard .".
std::string_view winRemark(int remarkIndex) {
  return pick(winRemarks, remarkIndex);
}

std::string_view lossRemark(int remarkIndex) {
  return pick(lossRemarks, remarkIndex);
}

}  // namespace blackjack
