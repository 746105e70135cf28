// The terminal guard and the wait, on a pseudo-terminal: modes, signals, resize, suspension
// and crashes. The stops and crashes happen in a child process, which the test watches.

#include "platform/Terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>

#include "platform/ExitRequest.h"
#include "platform/Signals.h"
#include "platform/Terminfo.h"

namespace blackjack::platform {
namespace {

using namespace std::chrono_literals;

const std::string leaveBytes = "\x1b(B\x1b[m\x1b[?12l\x1b[?25h\x1b[25;1H\r\n";
const std::string clear = "\x1b[H\x1b[2J";
const std::string hide = "\x1b[?25l";  // the end of a frame with the cursor hidden

class Pty {
 public:
  explicit Pty(unsigned short rows = 25, unsigned short cols = 80) {
    winsize size{rows, cols, 0, 0};
    if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) ADD_FAILURE() << "no pty";
    tcgetattr(slave, &original);
  }
  ~Pty() {
    if (master >= 0) close(master);
    close(slave);
  }

  void type(std::string_view bytes) const {
    ASSERT_EQ(write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  void resize(unsigned short rows, unsigned short cols) const {
    winsize size{rows, cols, 0, 0};
    ioctl(master, TIOCSWINSZ, &size);
  }
  // What the program wrote, read until `needle` has come (at most a few seconds, so that a
  // broken test fails instead of hanging).
  std::string readUntil(std::string_view needle) {
    for (int i = 0; i < 500 && seen.find(needle) == std::string::npos; ++i)
      readFor(10);
    return take();
  }
  // What the program wrote, read until it has been quiet for a moment.
  std::string readAll() {
    while (readFor(100)) {
    }
    return take();
  }
  termios modes() const {
    termios now{};
    tcgetattr(slave, &now);
    return now;
  }

  int master = -1;
  int slave = -1;
  termios original{};

 private:
  bool readFor(int ms) {
    pollfd fd{master, POLLIN, 0};
    if (poll(&fd, 1, ms) <= 0) return false;
    char buffer[4096];
    const ssize_t n = read(master, buffer, sizeof buffer);
    if (n <= 0) return false;
    seen.append(buffer, static_cast<std::size_t>(n));
    return true;
  }
  std::string take() { return std::exchange(seen, {}); }
  std::string seen;
};

bool sameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag;
}

TerminalCodes xterm(int fd) {
  auto loaded = loadTerminfo("xterm", fd);
  EXPECT_TRUE(std::holds_alternative<TerminalCodes>(loaded));
  return std::holds_alternative<TerminalCodes>(loaded) ? std::get<TerminalCodes>(loaded)
                                                       : TerminalCodes{};
}

GlyphTable glyphs() {
  return makeGlyphTable(true, [](char32_t) { return 1; });
}

Console tableWith(std::string_view text) {
  Console console;
  console.hideCursor();
  console.placeCursor(3, 5);
  console.printText(text);
  return console;
}

struct Fixture : ::testing::Test {
  Pty pty;
  SystemClock clock;
};

using TerminalGuard = Fixture;

TEST_F(TerminalGuard, TakesRawKeysAndGivesTheModesBackOnce) {
  {
    Terminal terminal(clock, glyphs(), xterm(pty.slave), pty.slave, pty.slave);
    const termios raw = pty.modes();
    EXPECT_EQ(raw.c_lflag & (ECHO | ICANON | IEXTEN), 0u);
    EXPECT_NE(raw.c_lflag & ISIG, 0u);    // Ctrl-C, Ctrl-Z and Ctrl-backslash still signal
    EXPECT_NE(raw.c_lflag & NOFLSH, 0u);  // and throw away no output on its way
    EXPECT_EQ(raw.c_iflag & (ICRNL | IXON), 0u);
    EXPECT_EQ(raw.c_oflag & OPOST, 0u);
    terminal.restore();
    EXPECT_TRUE(sameModes(pty.modes(), pty.original));
    terminal.restore();  // and once more by the destructor
  }
  EXPECT_TRUE(sameModes(pty.modes(), pty.original));
  EXPECT_EQ(pty.readAll(), leaveBytes);  // nothing drawn before the first present
  struct sigaction action {};
  sigaction(SIGINT, nullptr, &action);
  EXPECT_EQ(action.sa_handler, SIG_DFL);
}

TEST_F(TerminalGuard, APresentIsWrittenWholeAndNothingWhenNothingChanged) {
  Terminal terminal(clock, glyphs(), xterm(pty.slave), pty.slave, pty.slave);
  const Console console = tableWith("MISEZ");
  terminal.present(console);
  const std::string first = pty.readUntil(hide);
  // The shell's screen scrolled into the scrollback first, from wherever its cursor was; then
  // the 80 x 25 terminal cleared in the table's blank, grey on black.
  EXPECT_EQ(first.rfind(std::string(24, '\n') + "\x1b(B\x1b[m\x1b[37;40m" + clear, 0), 0u);
  EXPECT_NE(first.find("MISEZ"), std::string::npos);
  terminal.present(console);
  terminal.present(console);
  EXPECT_EQ(pty.readAll(), "");
  terminal.bell();
  terminal.present(console);
  EXPECT_EQ(pty.readAll(), "\x07");
}

// Shrunk and grown back before the wait looked, the terminal has the size it had, yet it has cut
// off what it showed: every resize draws the table again whole.
TEST_F(TerminalGuard, AResizeToTheSameSizeDrawsTheTableAgain) {
  Terminal terminal(clock, glyphs(), xterm(pty.slave), pty.slave, pty.slave);
  terminal.present(tableWith("MISEZ"));
  pty.readUntil(hide);
  kill(getpid(), SIGWINCH);
  EXPECT_EQ(terminal.nextKey(clock.now() + 20ms), std::nullopt);
  const std::string redrawn = pty.readAll();
  EXPECT_NE(redrawn.find(clear), std::string::npos);
  EXPECT_NE(redrawn.find("MISEZ"), std::string::npos);
}

using TheWait = Fixture;

TEST_F(TheWait, GivesDecodedKeysAndNothingAtTheDeadline) {
  Terminal terminal(clock, glyphs(), xterm(pty.slave), pty.slave, pty.slave);
  pty.type("\x1b[21~a\r");
  EXPECT_EQ(terminal.nextKey(std::nullopt), keys::f10);
  EXPECT_EQ(terminal.nextKey(std::nullopt), keys::character('a'));
  EXPECT_EQ(terminal.nextKey(std::nullopt), keys::returnKey);
  EXPECT_EQ(terminal.nextKey(clock.now() + 20ms), std::nullopt);
  pty.type("\x1b");
  EXPECT_EQ(terminal.nextKey(std::nullopt), keys::escape);
}

TEST_F(TheWait, TakesInTheKeysAlreadyTypedAtAPassedDeadline) {
  Terminal terminal(clock, glyphs(), xterm(pty.slave), pty.slave, pty.slave);
  pty.type("z");
  pollfd fd{pty.slave, POLLIN, 0};
  ASSERT_EQ(poll(&fd, 1, 5000), 1);
  EXPECT_EQ(terminal.nextKey(clock.now()), keys::character('z'));
  EXPECT_EQ(terminal.nextKey(clock.now()), std::nullopt);
}

// Every signal that would end a program, but a crash: the game leaves by its way out (the
// terminal given back, the figures printed) and then ends by that signal.
TEST_F(TheWait, LeavesWithTheSignalsStatus) {
  const std::pair<int, int> signals[] = {
      {SIGINT, 130},  {SIGTERM, 143}, {SIGHUP, 129},
      {SIGQUIT, 131}, {SIGUSR1, 138}, {SIGALRM, 142},
      {SIGPIPE, 141}, {SIGXCPU, 152}, {SIGRTMIN, 128 + SIGRTMIN}};
  for (auto [signal, status] : signals) {
    SCOPED_TRACE(strsignal(signal));
    Terminal terminal(clock, glyphs(), xterm(pty.slave), pty.slave, pty.slave);
    raise(signal);
    try {
      terminal.nextKey(std::nullopt);
      ADD_FAILURE() << "no exit";
    } catch (const ExitRequest& request) {
      EXPECT_EQ(request.status, status);
      EXPECT_EQ(request.signal, signal);
    }
  }
}

TEST_F(TheWait, LeavesWithOneAtTheEndOfTheInput) {
  Terminal terminal(clock, glyphs(), xterm(pty.slave), pty.slave, pty.slave);
  close(pty.master);
  pty.master = -1;
  try {
    terminal.nextKey(std::nullopt);
    ADD_FAILURE() << "no exit at the end of the input";
  } catch (const ExitRequest& request) {
    EXPECT_EQ(request.status, 1);
    EXPECT_FALSE(request.message.empty());
  }
}

// Too small at the start: the notice, no table, the keys dropped, game time held; once large
// enough the table is drawn whole and keys come again.
TEST(TooSmall, HoldsTheGameUntilTheTerminalIsLargeEnough) {
  Pty pty(20, 70);
  SystemClock clock;
  Terminal terminal(clock, glyphs(), xterm(pty.slave), pty.slave, pty.slave);
  EXPECT_EQ(pty.readUntil("quitter"), std::string(19, '\n') + "\x1b(B\x1b[m" + clear + hide +
                                          "Terminal trop petit : il faut 80 x 25, il y a 70 x 20"
                                          "\r\nAgrandissez la fenetre pour jouer."
                                          "\r\nQ ou Echap : quitter");
  terminal.present(tableWith("MISEZ"));
  EXPECT_EQ(pty.readAll(), "");

  pty.type("x");  // dropped: typed while the table cannot be seen
  pollfd fd{pty.slave, POLLIN, 0};
  ASSERT_EQ(poll(&fd, 1, 5000), 1);
  std::thread grower([&] {
    for (int waiting = 1; waiting > 0; std::this_thread::sleep_for(1ms))
      ioctl(pty.slave, FIONREAD, &waiting);
    std::this_thread::sleep_for(50ms);
    pty.resize(25, 80);
    kill(getpid(), SIGWINCH);
    pty.readUntil(hide);
    pty.type("k");
  });
  const Micros gameBefore = clock.now();
  const Micros wallBefore = SystemClock::monotonic();
  const std::optional<Key> key = terminal.nextKey(std::nullopt);
  const Micros held = (SystemClock::monotonic() - wallBefore) - (clock.now() - gameBefore);
  grower.join();
  EXPECT_EQ(key, keys::character('k'));
  EXPECT_GE(held, 50ms);
}

// From the notice q, Q and Escape leave at once with status 0; other keys, an Escape that
// starts a key's sequence among them, are dropped. Without being told to, the terminal is not
// asked to grow.
TEST(TooSmall, QOrEscapeLeavesWithZero) {
  for (const std::string_view leave : {"q", "Q", "\x1b"}) {
    SCOPED_TRACE(leave);
    Pty pty(20, 70);
    SystemClock clock;
    Terminal terminal(clock, glyphs(), xterm(pty.slave), pty.slave, pty.slave);
    EXPECT_EQ(pty.readUntil("quitter").find("\x1b[8;"), std::string::npos);
    pty.type("x\x1b[A\x1b[21~");
    pty.type(leave);
    try {
      terminal.nextKey(std::nullopt);
      ADD_FAILURE() << "not left";
    } catch (const ExitRequest& request) {
      EXPECT_EQ(request.status, 0);
      EXPECT_EQ(request.message, "");
    }
  }
}

// A key read before the terminal became too small is the player's: it stays for the game, also
// when keys come while the table cannot be seen, and those are dropped.
TEST(TooSmall, KeysReadBeforeAreKeptAndKeysTypedMeanwhileDropped) {
  Pty pty;
  SystemClock clock;
  Terminal terminal(clock, glyphs(), xterm(pty.slave), pty.slave, pty.slave);
  terminal.present(tableWith("MISEZ"));
  pty.readUntil(hide);
  pty.type("ab");
  pollfd fd{pty.slave, POLLIN, 0};
  ASSERT_EQ(poll(&fd, 1, 5000), 1);
  EXPECT_EQ(terminal.nextKey(clock.now()), keys::character('a'));  // and b read with it
  pty.resize(20, 70);
  kill(getpid(), SIGWINCH);
  std::thread typist([&] {
    pty.readUntil("x 20");
    pty.type("x");
    for (int waiting = 1; waiting > 0; std::this_thread::sleep_for(1ms))
      ioctl(pty.slave, FIONREAD, &waiting);
    std::this_thread::sleep_for(20ms);
    pty.resize(25, 80);
    kill(getpid(), SIGWINCH);
  });
  const std::optional<Key> kept = terminal.nextKey(clock.now() + 5s);
  typist.join();
  EXPECT_EQ(kept, keys::character('b'));
  EXPECT_EQ(terminal.nextKey(clock.now() + 20ms), std::nullopt);
}

// Runs `body` in a child process of its own process group on the pty, and returns its pid.
template <typename Body>
pid_t child(Body body) {
  const pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);
    rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    try {
      body();
    } catch (const ExitRequest& request) {
      _exit(request.status);
    } catch (...) {
      _exit(99);
    }
    _exit(98);
  }
  return pid;
}

TEST(Suspension, GivesTheTerminalBackAndRedrawsTheTableOnContinue) {
  Pty pty;
  const TerminalCodes codes = xterm(pty.slave);
  const pid_t pid = child([&] {
    SystemClock clock;
    Terminal terminal(clock, glyphs(), codes, pty.slave, pty.slave);
    terminal.present(tableWith("MISEZ"));
    for (;;)
      terminal.nextKey(std::nullopt);
  });
  pty.readUntil(hide);

  kill(pid, SIGTSTP);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, WUNTRACED), pid);
  ASSERT_TRUE(WIFSTOPPED(status));
  EXPECT_TRUE(sameModes(pty.modes(), pty.original));
  EXPECT_EQ(pty.readAll(), leaveBytes);

  kill(pid, SIGCONT);
  const std::string redrawn = pty.readUntil(hide);
  EXPECT_NE(redrawn.find(clear), std::string::npos);
  EXPECT_NE(redrawn.find("MISEZ"), std::string::npos);
  EXPECT_EQ(pty.modes().c_lflag & (ECHO | ICANON), 0u);

  kill(pid, SIGTERM);
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 143);
  EXPECT_TRUE(sameModes(pty.modes(), pty.original));
}

class Crash : public ::testing::TestWithParam<int> {};

TEST_P(Crash, RestoresTheTerminalThenDiesOfTheSignal) {
  Pty pty;
  const TerminalCodes codes = xterm(pty.slave);
  const int crashSignal = GetParam();
  const pid_t pid = child([&] {
    SystemClock clock;
    Terminal terminal(clock, glyphs(), codes, pty.slave, pty.slave);
    terminal.present(tableWith("MISEZ"));
    raise(crashSignal);
  });
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), crashSignal);
  EXPECT_TRUE(sameModes(pty.modes(), pty.original));
  const std::string written = pty.readAll();
  EXPECT_NE(written.find("MISEZ"), std::string::npos);
  EXPECT_TRUE(written.ends_with(hide + leaveBytes));
}

INSTANTIATE_TEST_SUITE_P(Signals, Crash,
                         ::testing::Values(SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT));

// Once the terminal is given back the game has not ended yet (a tone may be finishing): one
// more Ctrl-C or Ctrl-backslash then no longer kills it, and it ends with the status it was
// leaving with. A game set up again on the terminal is told of that key.
TEST(Leaving, AKeyPressedOnceTheTerminalIsGivenBackDoesNotKill) {
  Pty pty;
  const TerminalCodes codes = xterm(pty.slave);
  for (int signal : {SIGINT, SIGQUIT}) {
    SCOPED_TRACE(strsignal(signal));
    const pid_t pid = child([&] {
      SystemClock clock;
      { Terminal leaving(clock, glyphs(), codes, pty.slave, pty.slave); }
      raise(signal);
      Terminal next(clock, glyphs(), codes, pty.slave, pty.slave);
      next.nextKey(std::nullopt);
    });
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "killed by " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 128 + signal);
    EXPECT_TRUE(sameModes(pty.modes(), pty.original));
  }
}

// A signal that cannot be caught (valgrind keeps a real-time one for itself) is no reason not
// to play: the others are still caught, those after it in the list too.
TEST(Signals, OneThatCannotBeCaughtLeavesTheOthersCaught) {
  const pid_t pid = child([] {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) _exit(97);
    const int ending[] = {SIGUSR1, SIGKILL, SIGSTOP, SIGUSR2};
    installSignalHandlers(fds[1], ending);
    int caught = 0;
    for (int signal : {SIGINT, SIGWINCH, SIGSEGV, SIGUSR1, SIGUSR2}) {
      struct sigaction now {};
      sigaction(signal, nullptr, &now);
      caught += now.sa_handler != SIG_DFL ? 1 : 0;
    }
    _exit(caught);
  });
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 5) << "signals caught of five";
}

// ncurses answers a name longer than it takes as if the whole database were missing.
TEST(Terminfo, AnUnknownTypeIsSaidToBeUnknownHoweverLongItsName) {
  Pty pty;
  for (const std::string& term :
       {std::string("no-such-terminal-type"), std::string(600, 'x'), std::string(10'000, 'x')}) {
    SCOPED_TRACE(term.size());
    const auto loaded = loadTerminfo(term, pty.slave);
    const std::string* problem = std::get_if<std::string>(&loaded);
    ASSERT_NE(problem, nullptr);
    EXPECT_TRUE(problem->starts_with("terminal type '" + term.substr(0, 20))) << *problem;
    EXPECT_TRUE(problem->ends_with("' is not known to terminfo")) << *problem;
    EXPECT_LE(("blackjack: " + *problem).size(), 80u) << "one row of a terminal";
  }
}

}  // namespace
}  // namespace blackjack::platform
