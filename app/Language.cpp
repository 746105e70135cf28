#include "app/Language.h"

#include <libintl.h>

#include <clocale>
#include <cstdlib>

namespace blackjack::app {

void useTheUsersLanguage() {
  std::setlocale(LC_CTYPE, "");
  std::setlocale(LC_MESSAGES, "");
  const char* folder = std::getenv("BLACKJACK_LOCALEDIR");
  bindtextdomain("blackjack", folder != nullptr && *folder != '\0' ? folder : BLACKJACK_LOCALEDIR);
  textdomain("blackjack");
}

}  // namespace blackjack::app
