#include "platform/HistoryFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <string_view>

namespace blackjack::platform {

namespace fs = std::filesystem;

namespace {

// A descriptor closed on every way out.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  // Closes now, for the error a close can report (a full disk on some file systems).
  int close() {
    const int result = ::close(fd_);
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

[[noreturn]] void fail(const fs::path& file) {
  throw HistoryError(file, errno);
}

// Every folder up to the file's, made private as the XDG folders are.
void makeFolders(const fs::path& folder) {
  if (folder.empty() || ::mkdir(folder.c_str(), 0700) == 0) return;
  if (errno == EEXIST) {
    struct stat found {};
    if (::stat(folder.c_str(), &found) == 0 && !S_ISDIR(found.st_mode)) {
      errno = ENOTDIR;
      fail(folder);
    }
    return;
  }
  if (errno != ENOENT) fail(folder);
  makeFolders(folder.parent_path());
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) fail(folder);
}

// Held from the reading of the text to the rename of the new one. The lock is on a file of
// its own: the history's file is replaced by each rewrite, and a lock on it would go with it.
class Lock {
 public:
  explicit Lock(const fs::path& file) : fd_(open(file)) {
    while (::flock(fd_.get(), LOCK_EX) != 0) {
      if (errno != EINTR) fail(file);
    }
  }

 private:
  static int open(const fs::path& file) {
    makeFolders(file.parent_path());
    const fs::path lockFile = fs::path(file) += ".lock";
    const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) fail(lockFile);
    return fd;
  }
  Descriptor fd_;
};

std::string readWhole(const fs::path& file) {
  Descriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) {
    if (errno == ENOENT) return {};
    fail(file);
  }
  std::string text;
  char buffer[8192];
  for (;;) {
    const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
    if (got == 0) return text;
    if (got < 0) {
      if (errno == EINTR) continue;
      fail(file);
    }
    text.append(buffer, static_cast<std::size_t>(got));
  }
}

void writeWhole(int fd, std::string_view text, const fs::path& file) {
  while (!text.empty()) {
    const ssize_t put = ::write(fd, text.data(), text.size());
    if (put < 0) {
      if (errno == EINTR) continue;
      fail(file);
    }
    text.remove_prefix(static_cast<std::size_t>(put));
  }
}

// The new text beside the old, synced, then renamed over it; the folder synced for the rename.
void replaceWith(const fs::path& file, std::string_view text) {
  const fs::path fresh = fs::path(file) += ".new-" + std::to_string(::getpid());
  Descriptor fd(::open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
  if (fd.get() < 0) fail(fresh);
  try {
    writeWhole(fd.get(), text, fresh);
    if (::fsync(fd.get()) != 0 || fd.close() != 0) fail(fresh);
    if (::rename(fresh.c_str(), file.c_str()) != 0) fail(file);
  } catch (const HistoryError&) {
    ::unlink(fresh.c_str());
    throw;
  }
  Descriptor folder(::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.get() >= 0) ::fsync(folder.get());
}

// "history.tsv" becomes "history-2026-12-25T14-43-07.tsv", or "...-2.tsv" where that is taken.
fs::path setAside(const fs::path& file) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char date[32];
  std::strftime(date, sizeof date, "%Y-%m-%dT%H-%M-%S", &local);
  const std::string stem = file.stem().string() + "-" + date;
  fs::path aside;
  for (int n = 1;; ++n) {
    // Appended piece by piece: GCC 12 at -O3 misreads `"-" + std::to_string(n)` as an overlap.
    std::string name = stem;
    if (n > 1) name.append("-").append(std::to_string(n));
    name.append(file.extension().string());
    aside = file.parent_path() / name;
    struct stat taken {};
    if (::lstat(aside.c_str(), &taken) != 0) break;
  }
  if (::rename(file.c_str(), aside.c_str()) != 0) fail(file);
  return aside;
}

// The new texts of writers killed before their rename. Only a writer holding the lock writes
// one, so under the lock every one found is left over. Read with the system's own calls: the
// C++ library's folder iterator builds each name inside a step that may not throw, so that
// with no memory left it ends the game, where here a name not built is only a line unwritten.
void removeLeftovers(const fs::path& file) {
  const std::string prefix = file.filename().string() + ".new-";
  const std::string folder = file.parent_path().string();
  DIR* const listing = ::opendir(folder.c_str());
  if (listing == nullptr) return;  // left for the next writer to try again
  struct Close {
    DIR* listing;
    ~Close() { ::closedir(listing); }
  } close{listing};
  while (const dirent* entry = ::readdir(listing)) {
    if (std::string_view(entry->d_name).starts_with(prefix))
      ::unlinkat(::dirfd(listing), entry->d_name, 0);  // one not removed is tried next time
  }
}

}  // namespace

HistoryError::HistoryError(fs::path f, int e)
    : std::runtime_error(f.string() + ": " + std::strerror(e)), file(std::move(f)), error(e) {}

std::optional<fs::path> historyPath() {
  const fs::path tail = fs::path("blackjack") / "history.tsv";
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state != nullptr && fs::path(state).is_absolute()) return fs::path(state) / tail;
  const char* home = std::getenv("HOME");
  if (home != nullptr && fs::path(home).is_absolute())
    return fs::path(home) / ".local" / "state" / tail;
  return std::nullopt;
}

// No lock: every write renames a whole new text over the old, so a reader finds one or the
// other, and a history in a folder it cannot write to is still read.
std::string HistoryFile::read() const {
  return readWhole(file_);
}

std::optional<fs::path> HistoryFile::rewrite(const Change& change) const {
  const Lock lock(file_);
  removeLeftovers(file_);
  const std::string now = readWhole(file_);
  std::optional<fs::path> aside;
  std::optional<std::string> text = change(now);
  if (!text) {
    aside = setAside(file_);
    text = change({});
    if (!text) return aside;
  }
  replaceWith(file_, *text);
  return aside;
}

}  // namespace blackjack::platform
