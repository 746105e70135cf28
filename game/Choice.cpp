/*
 * Maps a key's character code, under the question being asked, to a choice, and a play choice to
 * its action; neither step keeps state.
 */
#include "game/Choice.h"

#include <cstdint>

namespace blackjack {

std::optional<Choice> choiceOf(Question question, Key key) {
  const std::uint8_t code = key.code;
  // No key is turned away here, so this question never yields nullopt.
  if (question == Question::insurance)
    return code == 'O' || code == 'o' ? Choice::takeInsurance : Choice::refuseInsurance;
  switch (code) {
    case 'C':
    case 'c':
      return Choice::takeCard;
    case 'D':
    case 'd':
      return Choice::doubleDown;
    case 'P':
    case 'p':
      return Choice::split;
    case '0':
    case keys::returnKey.code:  // Return and the digit 0 are the same answer
      return Choice::stand;
    default:
      return std::nullopt;
  }
}

Action actionOf(Choice choice) {
  switch (choice) {
    case Choice::takeCard:
      return Action::takeCard;
    case Choice::doubleDown:
      return Action::doubleDown;
    case Choice::split:
      return Action::split;
    case Choice::stand:
    case Choice::takeInsurance:
    case Choice::refuseInsurance:
      break;
  }
  // Insurance answers share stand's result; without a default, compilers can warn of an unhandled
  // Choice.
  return Action::stand;
}

}  // namespace blackjack
