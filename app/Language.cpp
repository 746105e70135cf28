#include "app/Language.h"

#include <libintl.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace blackjack::app {

namespace {

// The folder of catalogues the build makes beside the binary (see cmake/Translations.cmake),
// where it holds one of the game's: the game run from its build, not installed. An installed
// game has none beside it and keeps the install's folder.
std::optional<std::string> cataloguesBesideTheBinary() {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path binary = fs::read_symlink("/proc/self/exe", error);
  if (error) return std::nullopt;
  const fs::path folder = binary.parent_path() / "locale";
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    if (fs::is_regular_file(entry->path() / "LC_MESSAGES" / "blackjack.mo", error))
      return folder.string();
  }
  return std::nullopt;
}

std::string catalogueFolder() {
  const char* named = std::getenv("BLACKJACK_LOCALEDIR");
  if (named != nullptr && *named != '\0') return named;
  return cataloguesBesideTheBinary().value_or(BLACKJACK_LOCALEDIR);
}

}  // namespace

void useTheUsersLanguage() {
  std::setlocale(LC_CTYPE, "");
  std::setlocale(LC_MESSAGES, "");
  bindtextdomain("blackjack", catalogueFolder().c_str());
  textdomain("blackjack");
}

}  // namespace blackjack::app
