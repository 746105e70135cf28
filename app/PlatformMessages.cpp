/*
 * Finds a message in a table of English sentences, whole or by the text around its %s, and answers
 * with the translation beside it, carrying over the value in the hole; the English here must
 * therefore match the incoming message character for character.
 */
#include "app/PlatformMessages.h"

#include <vector>

#include "app/CommandTexts.h"
#include "app/I18n.h"
#include "base/VisibleText.h"

namespace blackjack::app {

namespace {

// The sentences of platform/Terminal.cpp and platform/Terminfo.cpp, each as its English form
// with %s where the terminal's type stands, and as translated.
struct Sentence {
  std::string_view english;
  const char* translated;
};

// Built at each call, so that tr() answers from the catalogue in force at that moment.
std::vector<Sentence> sentences() {
  return {
      {"standard input is not a terminal; the game is played on one",
       tr("standard input is not a terminal; the game is played on one")},
      {"standard output is not a terminal; the game is played on one",
       tr("standard output is not a terminal; the game is played on one")},
      {"TERM is not set, so the terminal type is unknown",
       tr("TERM is not set, so the terminal type is unknown")},
      {"TERM is dumb: the table needs a terminal that can place the cursor",
       tr("TERM is dumb: the table needs a terminal that can place the cursor")},
      {"the terminfo database cannot be found", tr("the terminfo database cannot be found")},
      {"terminal type '%s' is not known to terminfo",
       tr("terminal type '%s' is not known to terminfo")},
      {"terminal type '%s' cannot place the cursor",
       tr("terminal type '%s' cannot place the cursor")},
      {"the input has ended: nobody is left to play",
       tr("the input has ended: nobody is left to play")},
  };
}

}  // namespace

std::string inUsersLanguage(std::string_view message) {
  for (const Sentence& sentence : sentences()) {
    const std::size_t hole = sentence.english.find("%s");
    if (hole == std::string_view::npos) {
      if (message == sentence.english) return sentence.translated;
      continue;
    }
    const std::string_view before = sentence.english.substr(0, hole);
    const std::string_view after = sentence.english.substr(hole + 2);
    // The size test keeps the two ends from sharing a character: "terminal type ' cannot place the
    // cursor" has 39, yet begins with the 15 before the hole and ends with the 25 after it, and 39
    // - 15 - 25 would wrap round.
    if (message.size() >= before.size() + after.size() && message.starts_with(before) &&
        message.ends_with(after)) {
      const std::string_view value =
          message.substr(before.size(), message.size() - before.size() - after.size());
      return filled(sentence.translated, {visibleText(value)});
    }
  }
  // No sentence fits, so nothing tells which part came from outside: the whole is escaped.
  return visibleText(message);
}

}  // namespace blackjack::app
