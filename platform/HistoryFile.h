#pragma once

// The file the sessions are kept in, between games: found under the XDG state folder, read
// and rewritten under a lock, each rewrite a new file synced and renamed over the old, so a
// crash at any moment leaves either the old text or the new.

#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace blackjack::platform {

// A read or a write that failed: what was being done, to which file, and the system's reason.
struct HistoryError : std::runtime_error {
  HistoryError(std::filesystem::path file, int error);
  std::filesystem::path file;
  int error;  // errno
};

// $XDG_STATE_HOME/blackjack/history.tsv, or ~/.local/state/blackjack/history.tsv where
// XDG_STATE_HOME is unset, empty or relative; nothing without an absolute HOME either.
std::optional<std::filesystem::path> historyPath();

class HistoryFile {
 public:
  // The new text for the text the file holds now (empty: no file yet); nothing when that text
  // is no history, which is then set aside and replaced.
  using Change = std::function<std::optional<std::string>(std::string_view now)>;

  explicit HistoryFile(std::filesystem::path file) : file_(std::move(file)) {}

  const std::filesystem::path& file() const { return file_; }

  // The whole text; empty when there is no file yet. Throws HistoryError.
  std::string read() const;
  // Under the lock, so that two games at once each keep their own line: the text now, then
  // the changed text in its place. A text that is no history is first renamed aside under a
  // dated name, which is returned. Throws HistoryError (the file is then as it was).
  std::optional<std::filesystem::path> rewrite(const Change& change) const;

 private:
  std::filesystem::path file_;
};

}  // namespace blackjack::platform
