#include "app/Pager.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace blackjack::app {

namespace {

std::vector<std::string> words(std::string_view text) {
  std::vector<std::string> out;
  std::size_t at = 0;
  while ((at = text.find_first_not_of(" \t\n", at)) != std::string_view::npos) {
    const std::size_t end = std::min(text.find_first_of(" \t\n", at), text.size());
    out.emplace_back(text.substr(at, end - at));
    at = end;
  }
  return out;
}

// The program's file, found as the shell would find it; nothing when there is none.
std::optional<std::string> located(const std::string& program) {
  if (program.find('/') != std::string::npos) {
    if (access(program.c_str(), X_OK) == 0) return program;
    return std::nullopt;
  }
  const char* path = std::getenv("PATH");
  const std::string_view folders = path != nullptr ? path : "/usr/bin:/bin";
  std::size_t at = 0;
  for (;;) {
    const std::size_t end = std::min(folders.find(':', at), folders.size());
    std::string folder(folders.substr(at, end - at));
    const std::string file = (folder.empty() ? "." : folder) + "/" + program;
    if (access(file.c_str(), X_OK) == 0) return file;
    if (end == folders.size()) return std::nullopt;
    at = end + 1;
  }
}

bool writeAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Signals ignored while it lives, their actions given back after.
class Ignored {
 public:
  explicit Ignored(std::initializer_list<int> signals) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    for (int signal : signals) {
      if (count_ == before_.size()) break;
      before_[count_].first = signal;
      if (sigaction(signal, &ignore, &before_[count_].second) == 0) ++count_;
    }
  }
  ~Ignored() { giveBack(); }
  Ignored(const Ignored&) = delete;
  Ignored& operator=(const Ignored&) = delete;

  // Async-signal-safe: also for the pager's side of the fork.
  void giveBack() const {
    for (std::size_t i = 0; i < count_; ++i)
      sigaction(before_[i].first, &before_[i].second, nullptr);
  }

 private:
  std::array<std::pair<int, struct sigaction>, 2> before_{};
  std::size_t count_ = 0;
};

// Runs the pager on `text`; false when it could not be started.
bool throughPager(const std::vector<std::string>& command, const std::string& file,
                  std::string_view text) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  std::vector<std::string> argText = command;
  std::vector<char*> argv;
  for (std::string& word : argText)
    argv.push_back(word.data());
  argv.push_back(nullptr);
  // As man does: Ctrl-C and Ctrl-backslash are the pager's keys while it runs (less takes
  // Ctrl-C as its own). Ended by them, the game would leave the pager behind on the terminal
  // in its raw modes, and the shell's next line to it.
  const Ignored keys{SIGINT, SIGQUIT};
  const pid_t child = fork();
  if (child < 0) {
    close(fds[0]);
    close(fds[1]);
    return false;
  }
  if (child == 0) {
    keys.giveBack();
    dup2(fds[0], STDIN_FILENO);
    close(fds[0]);
    close(fds[1]);
    execv(file.c_str(), argv.data());
    _exit(127);
  }
  close(fds[0]);
  {
    // A reader who quits the pager before the end closes the pipe: the rest is not wanted.
    const Ignored brokenPipe{SIGPIPE};
    writeAll(fds[1], text);
    close(fds[1]);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return !(WIFEXITED(status) && WEXITSTATUS(status) == 127);
}

}  // namespace

bool showPage(std::string_view text) {
  std::fflush(stdout);
  if (isatty(STDOUT_FILENO) != 0) {
    const char* pager = std::getenv("PAGER");
    const std::vector<std::string> command =
        words(pager != nullptr && *pager != '\0' ? pager : "pager");
    if (!command.empty()) {
      if (auto file = located(command.front()); file && throughPager(command, *file, text))
        return true;
    }
  }
  return writeAll(STDOUT_FILENO, text);
}

}  // namespace blackjack::app
