#include "app/Language.h"

#include <dirent.h>
#include <libintl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "app/I18n.h"

namespace blackjack::app {

namespace {

bool isRegularFile(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// The folder of catalogues the build makes beside the binary (see cmake/Translations.cmake),
// where it holds one of the game's: the game run from its build, not installed. An installed
// game has none beside it and keeps the install's folder.
std::optional<std::string> cataloguesBesideTheBinary() {
  char binary[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", binary, sizeof binary);
  if (length <= 0 || length == static_cast<ssize_t>(sizeof binary)) return std::nullopt;
  const std::string path(binary, static_cast<std::size_t>(length));
  const std::string folder = path.substr(0, path.rfind('/') + 1) + "locale";
  DIR* languages = opendir(folder.c_str());
  if (languages == nullptr) return std::nullopt;
  std::optional<std::string> found;
  while (const dirent* entry = readdir(languages)) {
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    if (isRegularFile(folder + '/' + entry->d_name + "/LC_MESSAGES/blackjack.mo")) {
      found = folder;
      break;
    }
  }
  closedir(languages);
  return found;
}

std::string catalogueFolder() {
  const char* named = std::getenv("BLACKJACK_LOCALEDIR");
  if (named != nullptr && *named != '\0') return named;
  return cataloguesBesideTheBinary().value_or(BLACKJACK_LOCALEDIR);
}

// Messages in the C locale are the texts as written, and the C library would only search in
// vain for a catalogue of the C locale's name (C.UTF-8, C.utf8, C) at the first text. With
// LANGUAGE set, a locale that only names a character set (C.UTF-8) still takes the
// languages it lists; plain C and POSIX never do.
bool messagesAsWritten(const char* locale) {
  if (locale == nullptr) return true;
  if (std::strcmp(locale, "C") == 0 || std::strcmp(locale, "POSIX") == 0) return true;
  if (std::strncmp(locale, "C.", 2) != 0) return false;
  const char* languages = std::getenv("LANGUAGE");
  return languages == nullptr || *languages == '\0';
}

// The messages locale the environment names, as setlocale reads it: LC_ALL, else
// LC_MESSAGES, else LANG, the first that is set and not empty; else the C locale.
const char* namedMessagesLocale() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return value;
  }
  return "C";
}

}  // namespace

void useTheUsersLanguage() {
  std::setlocale(LC_CTYPE, "");
  // A C locale's messages are the C locale's own: taking it from the environment would only
  // read its files for nothing.
  if (messagesAsWritten(namedMessagesLocale())) return;
  if (messagesAsWritten(std::setlocale(LC_MESSAGES, ""))) return;
  bindtextdomain("blackjack", catalogueFolder().c_str());
  textdomain("blackjack");
  catalogueInUse = true;
}

}  // namespace blackjack::app
