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

namespace blackjack::e2e {
namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void fail(const std::string& what) {
  throw std::runtime_error(what + ": " + std::strerror(errno));
}

std::int16_t colourIndex(const VTermColor& colour, bool isForeground) {
  if (isForeground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour)) {
    return kDefaultColour;
  }
  if (VTERM_COLOR_IS_INDEXED(&colour)) return colour.indexed.idx;
  return kDirectColour;
}

// In the child, between fork and exec: only async-signal-safe calls.
[[noreturn]] void execChild(const char* program, char* const* argv, char* const* envp) {
  sigset_t all;
  sigemptyset(&all);
  sigprocmask(SIG_SETMASK, &all, nullptr);
  for (int signal = 1; signal < NSIG; ++signal) {
    if (signal != SIGKILL && signal != SIGSTOP) ::signal(signal, SIG_DFL);
  }
  execve(program, argv, envp);
  static const char message[] = "exec failed\n";
  [[maybe_unused]] auto written = write(STDERR_FILENO, message, sizeof message - 1);
  _exit(127);
}

}  // namespace

std::vector<std::string> SessionOptions::defaultEnvironment() {
  std::vector<std::string> environment{"TERM=xterm-256color", "LANG=C.UTF-8"};
  const char* path = std::getenv("PATH");
  environment.push_back(std::string("PATH=") + (path != nullptr ? path : "/usr/bin:/bin"));
  if (const char* home = std::getenv("HOME")) environment.push_back(std::string("HOME=") + home);
  return environment;
}

PtySession::PtySession(const std::string& program, const std::vector<std::string>& arguments,
                       const SessionOptions& options)
    : rows_(options.rows), columns_(options.columns) {
  rowSteps_.resize(rows_ + 1);
  vterm_ = vterm_new(rows_, columns_);
  vterm_set_utf8(vterm_, 1);
  vterm_output_set_callback(vterm_, &PtySession::onOutput, this);
  vscreen_ = vterm_obtain_screen(vterm_);
  callbacks_.damage = &PtySession::onDamage;
  callbacks_.settermprop = &PtySession::onTermProp;
  callbacks_.bell = &PtySession::onBell;
  vterm_screen_set_callbacks(vscreen_, &callbacks_, this);
  vterm_screen_set_damage_merge(vscreen_, VTERM_DAMAGE_CELL);
  vterm_screen_enable_altscreen(vscreen_, 1);
  vterm_screen_reset(vscreen_, 1);
  for (int row = 1; row <= rows_; ++row)
    recordRow(row);

  std::vector<std::string> argvText{program};
  argvText.insert(argvText.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& text : argvText)
    argv.push_back(text.data());
  argv.push_back(nullptr);
  std::vector<std::string> envText = options.environment;
  std::vector<char*> envp;
  for (std::string& text : envText)
    envp.push_back(text.data());
  envp.push_back(nullptr);

  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows_);
  size.ws_col = static_cast<unsigned short>(columns_);
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) fail("forkpty");
  if (pid_ == 0) execChild(program.c_str(), argv.data(), envp.data());
  outputOpen_ = true;
  if (fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK) < 0) fail("fcntl");
  pidfd_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
  if (pidfd_ < 0) fail("pidfd_open");
}

PtySession PtySession::shell(const std::string& script, const SessionOptions& options) {
  return PtySession("/bin/sh", {"-c", script}, options);
}

PtySession::~PtySession() {
  if (!exitStatus_ && pid_ > 0) {
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  if (master_ >= 0) close(master_);
  if (pidfd_ >= 0) close(pidfd_);
  vterm_free(vterm_);
}

std::pair<int, int> PtySession::cursor() const {
  VTermPos position{};
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
  return {position.row + 1, position.col + 1};
}

// ---- The history ----

CellLook PtySession::readCell(int row, int column) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(vscreen_, VTermPos{row - 1, column - 1}, &cell);
  CellLook look;
  look.glyph = cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
  look.foreground = colourIndex(cell.fg, true);
  look.background = colourIndex(cell.bg, false);
  look.bold = cell.attrs.bold != 0;
  look.blink = cell.attrs.blink != 0;
  look.reverse = cell.attrs.reverse != 0;
  return look;
}

void PtySession::recordRow(int row) {
  ScreenRow cells;
  cells.reserve(columns_);
  for (int column = 1; column <= columns_; ++column)
    cells.push_back(readCell(row, column));
  std::vector<Step>& steps = rowSteps_[row];
  if (!steps.empty() && changes_[steps.back() - 1].cells == cells) return;
  changes_.push_back(Change{row, std::move(cells), cursorVisible_});
  steps.push_back(now());
}

void PtySession::recordCursor(bool visible) {
  if (visible == cursorVisible_) return;
  cursorVisible_ = visible;
  changes_.push_back(Change{0, {}, visible});
  rowSteps_[0].push_back(now());
}

void PtySession::apply(ScreenImage& image, const Change& change) {
  if (change.row == 0) {
    image.setCursorVisible(change.cursorVisible);
  } else if (change.row <= image.rowCount()) {
    image.setRow(change.row, change.cells);
  }
}

ScreenImage PtySession::screenAt(Step step) const {
  auto latest = [&](int row) -> const Change* {
    const std::vector<Step>& steps = rowSteps_[row];
    auto after = std::upper_bound(steps.begin(), steps.end(), step);
    return after == steps.begin() ? nullptr : &changes_[*(after - 1) - 1];
  };
  std::vector<ScreenRow> rows;
  for (int row = 1; row <= rows_; ++row) {
    const Change* change = latest(row);
    rows.push_back(change != nullptr ? change->cells : ScreenRow(columns_));
  }
  ScreenImage image(std::move(rows));
  const Change* cursorChange = latest(0);
  image.setCursorVisible(cursorChange == nullptr || cursorChange->cursorVisible);
  return image;
}

std::optional<PtySession::Step> PtySession::firstStepWhere(
    Step after, const Condition& condition, const std::vector<int>& rowsOfInterest) const {
  ScreenImage image = screenAt(after);
  for (Step step = after + 1; step <= now(); ++step) {
    const Change& change = changes_[step - 1];
    apply(image, change);
    const bool ofInterest =
        rowsOfInterest.empty() ||
        std::find(rowsOfInterest.begin(), rowsOfInterest.end(), change.row) != rowsOfInterest.end();
    if (ofInterest && condition(image)) return step;
  }
  return std::nullopt;
}

// ---- The emulator's callbacks ----

int PtySession::onDamage(VTermRect rect, void* user) {
  auto* self = static_cast<PtySession*>(user);
  for (int row = rect.start_row; row < rect.end_row; ++row)
    self->recordRow(row + 1);
  return 1;
}

int PtySession::onTermProp(VTermProp prop, VTermValue* value, void* user) {
  if (prop == VTERM_PROP_CURSORVISIBLE)
    static_cast<PtySession*>(user)->recordCursor(value->boolean);
  return 1;
}

int PtySession::onBell(void* user) {
  ++static_cast<PtySession*>(user)->bells_;
  return 1;
}

// The emulator's answers to the program's queries (cursor position, device attributes).
void PtySession::onOutput(const char* bytes, std::size_t length, void* user) {
  auto* self = static_cast<PtySession*>(user);
  if (self->master_ >= 0) self->send(std::string_view(bytes, length));
}

// ---- Reading and waiting ----

void PtySession::readTerminal() {
  char buffer[4096];
  while (outputOpen_) {
    const ssize_t count = read(master_, buffer, sizeof buffer);
    if (count > 0) {
      vterm_input_write(vterm_, buffer, static_cast<std::size_t>(count));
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
  exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool PtySession::pump(milliseconds timeout) {
  pollfd fds[2];
  nfds_t count = 0;
  if (outputOpen_) fds[count++] = pollfd{master_, POLLIN, 0};
  if (!exitStatus_) fds[count++] = pollfd{pidfd_, POLLIN, 0};
  if (count == 0) return false;
  const int ready =
      poll(fds, count, static_cast<int>(std::max<milliseconds::rep>(0, timeout.count())));
  if (ready < 0 && errno != EINTR) fail("poll");
  if (outputOpen_) readTerminal();
  if (!exitStatus_) reap();
  return true;
}

bool PtySession::waitFor(const std::function<bool()>& done, milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  while (!done()) {
    const auto left = std::chrono::ceil<milliseconds>(deadline - Clock::now());
    if (left.count() <= 0 || !pump(left)) return done();
  }
  return true;
}

std::optional<PtySession::Step> PtySession::waitUntil(const Condition& condition,
                                                      milliseconds timeout) {
  return waitUntil(condition, now(), timeout);
}

std::optional<PtySession::Step> PtySession::waitUntil(const Condition& condition, Step from,
                                                      milliseconds timeout) {
  ScreenImage image = screenAt(from);
  std::optional<Step> held;
  if (condition(image)) held = from;
  Step walked = from;
  waitFor(
      [&] {
        for (; !held && walked < now(); ++walked) {
          apply(image, changes_[walked]);
          if (condition(image)) held = walked + 1;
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
  auto at = [&](const ScreenImage& image) {
    const std::string there = image.text(row, column, image.columnCount());
    return there.compare(0, wanted.size(), wanted) == 0;
  };
  if (waitUntil(at, timeout)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "\"" << text << "\" did not appear at row " << row
                                       << ", column " << column << "; " << screen().dump();
}

// ---- Input ----

void PtySession::send(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t count = write(master_, bytes.data(), bytes.size());
    if (count > 0) {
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
  if (!exitStatus_ && kill(pid_, signal) < 0) fail("kill");
}

void PtySession::resize(int rows, int columns) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  if (ioctl(master_, TIOCSWINSZ, &size) < 0) fail("TIOCSWINSZ");
  rows_ = rows;
  columns_ = columns;
  rowSteps_.resize(std::max<std::size_t>(rowSteps_.size(), rows + 1));
  vterm_set_size(vterm_, rows, columns);
  for (int row = 1; row <= rows_; ++row)
    recordRow(row);
}

void PtySession::hangUp() {
  if (master_ >= 0) close(master_);
  master_ = -1;
  outputOpen_ = false;
}

std::optional<int> PtySession::waitForExit(milliseconds timeout) {
  // The output is complete once no process holds the terminal; a program that left a child
  // behind on it is given up on at the timeout.
  waitFor([&] { return exitStatus_.has_value() && !outputOpen_; }, timeout);
  return exitStatus_;
}

}  // namespace blackjack::e2e
