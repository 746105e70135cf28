/*
 * Runs a program on a pseudo-terminal and plays the terminal's part for it. Output goes from the
 * master side through readTerminal into the emulator, whose answers go back through send. Every
 * wait is built on waitFor, which calls pump until its condition holds, the time is up or nothing
 * is left to watch; pump reads output and notices the exit. The end of the output and the exit of
 * the process are tracked apart, as either can come first.
 */
#include "PtySession.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "ChildProcess.h"
#include "ScratchFolder.h"

namespace blackjack::e2e {
namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

std::vector<std::string> SessionOptions::defaultEnvironment() {
  std::vector<std::string> environment{"TERM=xterm-256color", "LANG=C.UTF-8"};
  const char* path = std::getenv("PATH");
  environment.push_back(std::string("PATH=") + (path != nullptr ? path : "/usr/bin:/bin"));
  if (const char* home = std::getenv("HOME")) environment.push_back(std::string("HOME=") + home);
  // The games a test plays keep their history in a folder of the test's own, never the home's.
  static const ScratchFolder state;
  // The folder is static, so all sessions of this test process share it and it lasts until the
  // process ends.
  environment.push_back("XDG_STATE_HOME=" + state.path().string());
  return environment;
}

PtySession::PtySession(const std::string& program, const std::vector<std::string>& arguments,
                       const SessionOptions& options)
    : emulator_(options.rows, options.columns), honourSizeRequests_(options.honourSizeRequests) {
  std::vector<std::string> argvText{program};
  argvText.insert(argvText.end(), arguments.begin(), arguments.end());
  std::vector<std::string> envText = options.environment;
  // Both pointer arrays are made before the fork, leaving the child nothing to do but the
  // execChild call.
  const std::vector<char*> argv = pointers(argvText);
  const std::vector<char*> envp = pointers(envText);

  winsize size{};
  size.ws_row = static_cast<unsigned short>(options.rows);
  size.ws_col = static_cast<unsigned short>(options.columns);
  // The size is given at the fork, so the program finds it already set at its first look.
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) fail("forkpty");
  if (pid_ == 0) execChild(program.c_str(), argv.data(), envp.data());
  outputOpen_ = true;
  // readTerminal reads until nothing is left; on a blocking descriptor its last read would hang
  // there.
  if (fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK) < 0) fail("fcntl");
  // A pidfd becomes readable when the process exits, so one poll in pump can wait for output and
  // exit together.
  pidfd_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
  if (pidfd_ < 0) fail("pidfd_open");
  emulator_.setAnswerSink([this](std::string_view answer) {
    if (master_ >= 0) send(answer);
  });
}

PtySession PtySession::shell(const std::string& script, const SessionOptions& options) {
  // Returned without a move, so the `this` captured by the answer sink in the constructor stays
  // valid.
  return PtySession("/bin/sh", {"-c", script}, options);
}

PtySession::~PtySession() {
  // With an exit status stored the process has been reaped and its number may belong to another;
  // otherwise it is killed and waited for, leaving no zombie.
  if (!exitStatus_ && pid_ > 0) {
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  if (master_ >= 0) close(master_);
  if (pidfd_ >= 0) close(pidfd_);
}

void PtySession::readTerminal() {
  char buffer[4096];
  while (outputOpen_) {
    const ssize_t count = read(master_, buffer, sizeof buffer);
    if (count > 0) {
      emulator_.feed(std::string_view(buffer, static_cast<std::size_t>(count)));
      // Resized once the bytes are taken in, outside the emulator's own parsing.
      for (; honourSizeRequests_ && sizeRequestsHonoured_ < emulator_.sizeRequests().size();
           ++sizeRequestsHonoured_) {
        // The counter is an index into all requests so far, so each is applied once and in order,
        // even when one read brings several.
        const auto [rows, columns] = emulator_.sizeRequests()[sizeRequestsHonoured_];
        resize(rows, columns);
      }
    } else if (count < 0 && errno == EINTR) {
      continue;
    } else if (count < 0 && errno == EAGAIN) {
      return;
    } else {
      outputOpen_ = false;  // EIO: no process holds the terminal any more
    }
  }
}

void PtySession::reap() {
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) != pid_) return;
  // A death by signal is told as a shell tells it: SIGKILL (9) gives 137.
  exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool PtySession::pump(milliseconds timeout) {
  pollfd fds[2];
  nfds_t count = 0;
  // A side that has ended is left out: its descriptor would stay ready and make every later poll
  // return at once.
  if (outputOpen_) fds[count++] = pollfd{master_, POLLIN, 0};
  if (!exitStatus_) fds[count++] = pollfd{pidfd_, POLLIN, 0};
  if (count == 0) return false;
  const auto wait = std::max<milliseconds::rep>(0, timeout.count());
  // An interrupted poll is no failure: the read and the reap below do not block, and the caller's
  // loop comes round again.
  if (poll(fds, count, static_cast<int>(wait)) < 0 && errno != EINTR) fail("poll");
  if (outputOpen_) readTerminal();
  if (!exitStatus_) reap();
  return true;
}

bool PtySession::waitFor(const std::function<bool()>& done, milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  while (!done()) {
    // Rounded up, so that 0.3 ms left waits 1 ms instead of giving up early.
    const auto left = std::chrono::ceil<milliseconds>(deadline - Clock::now());
    // The condition gets a last look, since the final pump may have fulfilled it.
    if (left.count() <= 0 || !pump(left)) return done();
  }
  return true;
}

std::optional<PtySession::Step> PtySession::waitUntil(const Condition& condition,
                                                      milliseconds timeout) {
  // Starts at the present screen, which may itself fulfil the condition; screens before it are not
  // considered.
  return waitUntil(condition, now(), timeout);
}

std::optional<PtySession::Step> PtySession::waitUntil(const Condition& condition, Step from,
                                                      milliseconds timeout) {
  ScreenImage image = emulator_.screenAt(from);
  std::optional<Step> held;
  if (condition(image)) held = from;
  Step walked = from;
  waitFor(
      [&] {
        // One pump can bring many steps. Each is applied to the image and tested in turn, so a
        // screen that was overwritten within the same read is still found. `walked` keeps its
        // place between calls, and no step is tested twice.
        while (!held && walked < now()) {
          emulator_.applyStep(image, ++walked);
          if (condition(image)) held = walked;
        }
        return held.has_value();
      },
      timeout);
  return held;
}

::testing::AssertionResult PtySession::waitForText(std::string_view text, milliseconds timeout) {
  if (waitUntil([&](const ScreenImage& image) { return image.contains(text); }, timeout)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "\"" << text << "\" did not appear; " << screen().dump();
}

::testing::AssertionResult PtySession::waitForTextAt(int row, int column, std::string_view text,
                                                     milliseconds timeout) {
  const std::string wanted(text);
  const auto shown = [&](const ScreenImage& image) {
    return image.text(row, column, image.columnCount()).compare(0, wanted.size(), wanted) == 0;
  };
  if (waitUntil(shown, timeout)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "\"" << text << "\" did not appear at row " << row
                                       << ", column " << column << "; " << screen().dump();
}

void PtySession::send(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t count = write(master_, bytes.data(), bytes.size());
    if (count > 0) {
      // The terminal may take only part of the bytes; the rest goes round again.
      bytes.remove_prefix(static_cast<std::size_t>(count));
    } else if (count < 0 && errno == EAGAIN) {
      // The program is not reading: take in its output meanwhile so that neither side blocks.
      pollfd fd{master_, POLLOUT | POLLIN, 0};
      poll(&fd, 1, static_cast<int>(kGenerousTimeout.count()));
      readTerminal();
    } else if (count < 0 && errno != EINTR) {
      fail("write to the terminal");
    }
  }
}

void PtySession::sendSignal(int signal) {
  // Once the process is reaped the signal is dropped, as its number may have been reused.
  if (!exitStatus_ && kill(pid_, signal) < 0) fail("kill");
}

void PtySession::resize(int rows, int columns) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  if (ioctl(master_, TIOCSWINSZ, &size) < 0) fail("TIOCSWINSZ");
  // The emulator follows the kernel's size, so that both lay the screen out alike.
  emulator_.resize(rows, columns);
}

void PtySession::hangUp() {
  if (master_ >= 0) close(master_);
  // The -1 keeps the destructor from closing it again and the answer sink from writing; pump then
  // watches for the exit alone.
  master_ = -1;
  outputOpen_ = false;
}

std::optional<int> PtySession::waitForExit(milliseconds timeout) {
  // The output is complete once no process holds the terminal any more.
  waitFor([&] { return exitStatus_.has_value() && !outputOpen_; }, timeout);
  // On a timeout this is empty if the process still runs, but set if it has exited while another
  // process keeps the terminal open.
  return exitStatus_;
}

}  // namespace blackjack::e2e
