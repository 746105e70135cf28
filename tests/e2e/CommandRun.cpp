/*
 * Runs a program to its end and captures what it wrote. The child gets pipes in place of its
 * output streams and /dev/null as input; the parent drains both pipes until each reports end of
 * file, and only then reaps the child and turns its wait status into one number.
 */
#include "CommandRun.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "ChildProcess.h"

namespace blackjack::e2e {

CommandResult runCommand(const std::string& program, const std::vector<std::string>& arguments,
                         const std::vector<std::string>& environment) {
  std::vector<std::string> argvText{program};
  argvText.insert(argvText.end(), arguments.begin(), arguments.end());
  std::vector<std::string> envText = environment;
  const std::vector<char*> argv = pointers(argvText);
  const std::vector<char*> envp = pointers(envText);
  int out[2];
  int err[2];
  // The dup2 copies lose the close-on-exec flag, so the program keeps just its three standard
  // streams.
  if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) fail("pipe");
  const pid_t child = fork();
  if (child < 0) fail("fork");
  if (child == 0) {
    const int empty = open("/dev/null", O_RDONLY);
    dup2(empty, STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    dup2(err[1], STDERR_FILENO);
    execChild(program.c_str(), argv.data(), envp.data());
  }
  // While the parent held a write end, read would never return 0 and the loop below would not
  // finish.
  close(out[1]);
  close(err[1]);
  CommandResult result;
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* into[2] = {&result.out, &result.err};
  int open = 2;
  // Both pipes are watched together, so a child that fills one cannot block while the other is
  // awaited.
  while (open > 0) {
    if (poll(fds, 2, -1) < 0 && errno != EINTR) fail("poll");
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        into[i]->append(buffer, static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        close(fds[i].fd);
        // poll skips a negative descriptor.
        fds[i].fd = -1;
        --open;
      }
    }
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) fail("waitpid");
  }
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

const std::string& builtVersion() {
  static const std::string version = BLACKJACK_BUILT_VERSION;
  return version;
}

const std::string& builtLocaleFolder() {
  static const std::string folder = BLACKJACK_BUILT_LOCALEDIR;
  return folder;
}

}  // namespace blackjack::e2e
