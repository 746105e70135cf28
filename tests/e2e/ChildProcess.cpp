/*
 * Prepares the argument arrays for exec, runs the child's side of a fork up to the new program,
 * and turns failed calls into exceptions.
 */
#include "ChildProcess.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace blackjack::e2e {

void fail(const std::string& what) {
  throw std::runtime_error(what + ": " + std::strerror(errno));
}

// The pointers hold only while texts and its strings stay unchanged and alive.
std::vector<char*> pointers(std::vector<std::string>& texts) {
  std::vector<char*> out;
  for (std::string& text : texts)
    out.push_back(text.data());
  out.push_back(nullptr);
  return out;
}

void execChild(const char* program, char* const* argv, char* const* envp) {
  // Blocked and ignored signals survive exec, so both are undone first.
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  for (int signal = 1; signal < NSIG; ++signal) {
    if (signal != SIGKILL && signal != SIGSTOP) ::signal(signal, SIG_DFL);
  }
  // execve returns only on failure.
  execve(program, argv, envp);
  static const char message[] = "exec failed\n";
  [[maybe_unused]] auto written = write(STDERR_FILENO, message, sizeof message - 1);
  _exit(127);
}

}  // namespace blackjack::e2e
