/*
 * Runs a program on a pseudo-terminal and tells from /proc when it has finished answering. The
 * constructor forks the child and execs the program; type() notes the child's read count and
 * forgets the last arrival time, and settle() then collects output until the child sleeps in a
 * wait with its input read and its output all received. Output goes from drain() through unshown_
 * to the emulator in show(), and the emulator's replies return through writeAll(). Counters have
 * to be read before finish() reaps the child.
 */
#include "PtyProgram.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "PtySession.h"

namespace blackjack::bench {
namespace {

[[noreturn]] void fail(const std::string& what) {
  throw std::runtime_error(what + ": " + std::strerror(errno));
}

std::string readFile(const std::string& path) {
  // A file that cannot be opened gives an empty text, not an exception, so callers see a vanished
  // process as one without fields.
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string procFile(pid_t pid, const char* name) {
  return readFile("/proc/" + std::to_string(pid) + "/" + name);
}

// The fields of /proc/PID/stat after the command's name (which may hold blanks): the first
// is the state, field 3 of the file.
std::vector<std::string> statFields(pid_t pid) {
  const std::string text = procFile(pid, "stat");
  // The last ')' is sought because the name may itself contain one. With an empty text, npos + 1
  // wraps to 0 and the list comes out empty.
  std::istringstream rest(text.substr(text.rfind(')') + 1));
  std::vector<std::string> fields;
  for (std::string field; rest >> field;)
    fields.push_back(field);
  return fields;
}

std::string resolve(const std::string& name) {
  if (name.find('/') != std::string::npos) return name;
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path != nullptr ? path : "/usr/bin:/bin");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    const std::string candidate = dir + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  // Not found: the bare name goes to execve, and if that fails the child exits with 127.
  return name;
}

// execve's form of a list of texts: a pointer to each, then a null pointer.
std::vector<char*> pointers(std::vector<std::string>& texts) {
  // The pointers lead into `texts`, which must stay alive and unchanged until execve.
  std::vector<char*> out(texts.size() + 1, nullptr);
  std::transform(texts.begin(), texts.end(), out.begin(), [](std::string& t) { return t.data(); });
  return out;
}

// Whether a syscall the process sleeps in is a wait for a key: a read of the terminal, or a
// poll or select without a timeout. A wait with a timeout (a pause, a tone) is not one.
bool isKeyWait(long number, const unsigned long* arg) {
  switch (number) {
    case SYS_read:
      return arg[0] == 0;
#ifdef SYS_poll
    case SYS_poll:
      // The timeout is an int, but the kernel prints the whole register: 0xffffffff has to be cut
      // to 32 bits to read as -1.
      return static_cast<int>(arg[2]) < 0;
#endif
    case SYS_ppoll:
      // Here the timeout is a pointer, and null means to wait for ever.
      return arg[2] == 0;
#ifdef SYS_select
    case SYS_select:
#endif
    case SYS_pselect6:
      return arg[4] == 0;
    default:
      return false;
  }
}

// The arguments are not looked at, so a poll without a timeout passes too; waits() asks this only
// for Wait::any, where both kinds count.
bool isTimedWait(long number) {
  switch (number) {
#ifdef SYS_poll
    case SYS_poll:
#endif
#ifdef SYS_select
    case SYS_select:
#endif
    case SYS_ppoll:
    case SYS_pselect6:
    case SYS_nanosleep:
    case SYS_clock_nanosleep:
      return true;
    default:
      return false;
  }
}

}  // namespace

Nanos monotonicNanos() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<Nanos>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

PtyProgram::PtyProgram(const Launch& launch) : emulator_(launch.rows, launch.columns) {
  // Texts and pointer lists are built before the fork, as allocating memory in the child would not
  // be async-signal-safe.
  std::vector<std::string> argvText = launch.argv;
  argvText.at(0) = resolve(argvText[0]);
  std::vector<std::string> envText =
      launch.environment.empty() ? e2e::SessionOptions::defaultEnvironment() : launch.environment;
  const std::vector<char*> argv = pointers(argvText);
  const std::vector<char*> envp = pointers(envText);

  // MAP_SHARED lets the parent see the child's stamp; ordinary memory would be copied at the
  // child's first write.
  void* page =
      mmap(nullptr, sizeof(Nanos), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (page == MAP_FAILED) fail("mmap");
  execStamp_ = static_cast<Nanos*>(page);
  *execStamp_ = 0;

  winsize size{};
  size.ws_row = static_cast<unsigned short>(launch.rows);
  size.ws_col = static_cast<unsigned short>(launch.columns);
  int slave = -1;
  if (openpty(&master_, &slave, nullptr, nullptr, &size) != 0) fail("openpty");
  if (launch.raw) {
    // Before the fork: a key typed at once must not meet the echo of a cooked terminal.
    termios modes{};
    tcgetattr(slave, &modes);
    cfmakeraw(&modes);
    tcsetattr(slave, TCSANOW, &modes);
  }
  pid_ = fork();
  if (pid_ < 0) fail("fork");
  if (pid_ == 0) {
    // Only async-signal-safe calls between fork and exec.
    close(master_);
    // Only a session leader can take a controlling terminal, so setsid comes before TIOCSCTTY.
    setsid();
    ioctl(slave, TIOCSCTTY, 0);
    dup2(slave, 0);
    dup2(slave, 1);
    dup2(slave, 2);
    if (slave > 2) close(slave);
    sigset_t none;
    // A blocked signal stays blocked across execve, so the mask inherited from the benchmark is
    // emptied.
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    *execStamp_ = static_cast<Nanos>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
    execve(argv[0], argv.data(), envp.data());
    // Unlike exit, _exit neither runs the parent's exit handlers nor flushes its copied stdio
    // buffers.
    _exit(127);
  }
  // While the parent held this end open, reading the master would never report that the program
  // had closed the terminal.
  close(slave);
  if (fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK) < 0) fail("fcntl");
  // The emulator's answers to the program's queries, as a terminal sends them.
  emulator_.setAnswerSink([this](std::string_view answer) { writeAll(answer); });
}

PtyProgram::~PtyProgram() {
  // After reaping, the pid may belong to another process, so it must not be signalled.
  if (!reaped_ && pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
  if (execStamp_ != nullptr) munmap(execStamp_, sizeof(Nanos));
}

ProcessCounters PtyProgram::counters() const {
  ProcessCounters c;
  std::istringstream io(procFile(pid_, "io"));
  for (std::string name; io >> name;) {
    std::uint64_t value = 0;
    io >> value;
    if (name == "syscr:") c.readCalls = value;
    if (name == "syscw:") c.writeCalls = value;
    if (name == "wchar:") c.written = value;
  }
  const std::vector<std::string> stat = statFields(pid_);
  // Index 0 is field 3, so field n stands at n - 3: utime (14) at 11, stime (15) at 12, minflt
  // (10) at 7, majflt (12) at 9.
  if (stat.size() > 12) c.cpuTicks = std::stol(stat[11]) + std::stol(stat[12]);
  if (stat.size() > 9) c.pageFaults = std::stol(stat[7]) + std::stol(stat[9]);
  std::istringstream(procFile(pid_, "schedstat")) >> c.cpuNanos;
  std::istringstream status(procFile(pid_, "status"));
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) c.peakKiB = std::stol(line.substr(6));
  }
  return c;
}

bool PtyProgram::waits(Wait wait) const {
  const std::vector<std::string> stat = statFields(pid_);
  if (stat.empty() || stat[0] != "S") return false;
  std::istringstream line(procFile(pid_, "syscall"));
  long number = -1;
  if (!(line >> number)) return false;  // "running"
  unsigned long arg[6] = {};
  for (unsigned long& a : arg)
    line >> std::hex >> a;
  return isKeyWait(number, arg) || (wait == Wait::any && isTimedWait(number));
}

Nanos PtyProgram::type(std::string_view keys) {
  // Counted before the write: a program quick to read the key would otherwise be included already,
  // and settle() would wait for a further read.
  readCallsAtType_ = counters().readCalls;
  typed_ = true;
  lastByte_.reset();
  writeAll(keys);
  return monotonicNanos();
}

void PtyProgram::writeAll(std::string_view keys) {
  while (!keys.empty()) {
    const ssize_t n = write(master_, keys.data(), keys.size());
    if (n > 0) {
      keys.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EAGAIN) {
      // The terminal's input is full. Taking in output frees a program that is blocked on writing,
      // so that it can get back to reading.
      drain();
    } else if (n < 0 && errno != EINTR) {
      fail("write to the terminal");
    }
  }
}

bool PtyProgram::drain() {
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n > 0) {
      lastByte_ = monotonicNanos();
      bytesShown_ += static_cast<std::uint64_t>(n);
      unshown_.append(buffer, static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      // True means empty for now.
      return n < 0 && errno == EAGAIN;  // EIO: the program has closed the terminal
    }
  }
}

void PtyProgram::show() {
  emulator_.feed(unshown_);
  unshown_.clear();
}

std::optional<Nanos> PtyProgram::settle(Wait wait) {
  const Nanos giveUp = monotonicNanos() + 20'000'000'000;
  for (;;) {
    pollfd fd{master_, POLLIN, 0};
    // The 1 ms poll limits how late a wait is noticed; it does not enter the result, which is the
    // stamp of the last byte.
    if (poll(&fd, 1, 1) < 0 && errno != EINTR) fail("poll");
    if ((fd.revents & POLLIN) != 0) {
      if (!drain()) throw std::runtime_error("the program ended while an answer was awaited");
      // The process is examined only when a poll finds no output pending.
      continue;
    }
    if ((fd.revents & (POLLHUP | POLLERR)) != 0)
      throw std::runtime_error("the program closed its terminal while an answer was awaited");
    if (waits(wait)) {
      // Read after the wait is seen: earlier counters could miss a write made just before the
      // sleep.
      const ProcessCounters c = counters();
      // With 41 reads at type(), a sleep still at 41 means the key is not yet taken. At 42, with
      // 900 bytes written and 880 shown, 20 are still on their way.
      if ((!typed_ || c.readCalls > readCallsAtType_) && c.written == bytesShown_) {
        show();
        return lastByte_;
      }
    }
    if (monotonicNanos() > giveUp) {
      const ProcessCounters c = counters();
      throw std::runtime_error(
          "the program did not come to a wait: state " + statFields(pid_).at(0) + ", syscall " +
          procFile(pid_, "syscall") + ", reads " + std::to_string(c.readCalls) + " (" +
          std::to_string(readCallsAtType_) + " at the last key), written " +
          std::to_string(c.written) + ", shown " + std::to_string(bytesShown_));
    }
  }
}

void PtyProgram::takeIn(int timeoutMs) {
  pollfd fd{master_, POLLIN, 0};
  // Returns at the first output, or when the time is up; the end of the program is not reported.
  if (poll(&fd, 1, timeoutMs) < 0 && errno != EINTR) fail("poll");
  drain();
  show();
}

Ended PtyProgram::finish() {
  const Nanos giveUp = monotonicNanos() + 20'000'000'000;
  for (;;) {
    pollfd fd{master_, POLLIN, 0};
    if (poll(&fd, 1, 100) < 0 && errno != EINTR) fail("poll");
    const bool open = drain();
    show();
    if (!open) break;
    // The loop goes on after the kill, until the terminal reports its end.
    if (monotonicNanos() > giveUp) kill(pid_, SIGKILL);
  }
  Ended ended;
  int status = 0;
  // wait4 gives the usage of this one child, where getrusage would add up all those reaped.
  if (wait4(pid_, &status, 0, &ended.usage) != pid_) fail("wait4");
  reaped_ = true;
  // A program ended by SIGKILL (9) gives 128 + 9 = 137.
  ended.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return ended;
}

}  // namespace blackjack::bench
