#include "platform/Terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <cwchar>
#include <initializer_list>
#include <string_view>
#include <system_error>
#include <utility>

#include "platform/ExitRequest.h"
#include "platform/Signals.h"
#include "platform/TerminalRequests.h"
#include "platform/Terminfo.h"

namespace blackjack::platform {

namespace {

[[noreturn]] void fail(const char* what) {
  throw std::system_error(errno, std::generic_category(), what);
}

// How long a terminal asked to grow is given to answer before the notice shows: a terminal
// that honours the request resizes within a few milliseconds.
constexpr Micros growAnswerWait{300'000};

// A notice's lines cut to the terminal's width and as many as it has rows: never wrapped,
// never scrolled. The lines come from the top; the first says the most.
std::string noticeLines(std::initializer_list<std::string> lines, int cols, int rows) {
  std::string out;
  int shown = 0;
  for (const std::string& line : lines) {
    if (shown == rows) break;
    if (shown++ > 0) out += "\r\n";
    out += line.substr(0, static_cast<std::size_t>(cols));
  }
  return out;
}

std::string sizeText(int cols, int rows) {
  return std::to_string(cols) + " x " + std::to_string(rows);
}

std::string tooSmallText(int cols, int rows) {
  return noticeLines(
      {"Terminal trop petit : il faut " + sizeText(Terminal::neededCols, Terminal::neededRows) +
           ", il y a " + sizeText(cols, rows),
       "Agrandissez la fenetre pour jouer.", "Q ou Echap : quitter"},
      cols, rows);
}

std::string noRoomForAsideText(int cols, int rows) {
  return noticeLines(
      {"Terminal trop petit pour le conseil : il faut " +
           sizeText(Terminal::asideCols, Terminal::neededRows) + ", il y a " + sizeText(cols, rows),
       "Agrandissez la fenetre pour le voir.", "Entree : jouer sans le conseil",
       "Q ou Echap : quitter"},
      cols, rows);
}

// The keys that leave the game from the notice.
bool leavesFromNotice(const Key& key) {
  return key == keys::character('q') || key == keys::character('Q') || key == keys::escape;
}

// The coach's panel stands beside the table where the terminal is wide enough, else below it
// where it is tall enough; else it is not shown, and the game plays on without it.
std::optional<std::pair<int, int>> asidePlace(int cols, int rows) {
  if (cols >= Terminal::asideCols) return std::pair{1, Terminal::neededCols + 2};
  if (rows >= Terminal::neededRows + Aside::rows) return std::pair{Terminal::neededRows + 1, 1};
  return std::nullopt;
}

}  // namespace

std::variant<TerminalCodes, std::string> describeTerminal(int inFd, int outFd) {
  if (isatty(inFd) == 0) return "standard input is not a terminal; the game is played on one";
  if (isatty(outFd) == 0) return "standard output is not a terminal; the game is played on one";
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') return "TERM is not set, so the terminal type is unknown";
  if (std::string_view(term) == "dumb")
    return "TERM is dumb: the table needs a terminal that can place the cursor";
  return loadTerminfo(term, outFd);
}

GlyphTable localeGlyphs() {
  const bool utf8 = std::string_view(nl_langinfo(CODESET)) == "UTF-8";
  return makeGlyphTable(utf8, [](char32_t c) { return wcwidth(static_cast<wchar_t>(c)); });
}

Terminal::Terminal(SystemClock& clock, GlyphTable glyphs, TerminalCodes codes, int inFd, int outFd,
                   bool askToGrow, bool wantsAside)
    : clock_(clock),
      output_(std::move(codes), std::move(glyphs)),
      in_(inFd),
      out_(outFd),
      askToGrow_(askToGrow),
      wantsAside_(wantsAside) {
  try {
    setUp();
  } catch (...) {
    restore();
    throw;
  }
}

Terminal::~Terminal() {
  restore();
}

void Terminal::setUp() {
  if (tcgetattr(in_, &saved_) != 0) fail("cannot read the terminal's modes");

  int fds[2];
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) fail("cannot make the signals' pipe");
  wakeRead_ = fds[0];
  wakeWrite_ = fds[1];
  undo_.push_back([this] {
    close(wakeRead_);
    close(wakeWrite_);
    wakeRead_ = wakeWrite_ = -1;
  });

  installSignalHandlers(wakeWrite_);
  undo_.push_back([] { removeSignalHandlers(); });

  enterRawMode();
  undo_.push_back([this] { tcsetattr(in_, TCSAFLUSH, &saved_); });

  armCrashRestore(out_, in_, saved_, output_.leaveBytes(true));
  undo_.push_back([] { disarmCrashRestore(); });

  // Undone after the two below: what they send is on its way before the modes without NOFLSH
  // are put back.
  undo_.push_back([this] { tcdrain(out_); });
  undo_.push_back([this] { askBack(); });
  undo_.push_back([this] { send(output_.leaveBytes(!noticeShown())); });
  askForRoom();
  checkSize(false);
}

std::pair<int, int> Terminal::readSize() const {
  winsize size{};
  if (ioctl(out_, TIOCGWINSZ, &size) != 0) return {0, 0};
  return {size.ws_col, size.ws_row};
}

bool Terminal::hasRoom(int cols, int rows) const {
  if (cols < neededCols || rows < neededRows) return false;
  return !wantsAside_ || asidePlace(cols, rows).has_value();
}

void Terminal::askForRoom() {
  const auto [cols, rows] = readSize();
  const bool known = cols > 0 && rows > 0;
  if (!askToGrow_ || !known || hasRoom(cols, rows)) return;
  startSize_ = {cols, rows};
  // The panel is asked a place beside the table: below it would take many more rows.
  const int wideEnough = wantsAside_ ? asideCols : neededCols;
  askedSize_ = {std::max(cols, wideEnough), std::max(rows, neededRows)};
  send(textAreaRequest(askedSize_.second, askedSize_.first));
  asked_ = true;
  // The resize comes as a signal, acted on here like any other that comes meanwhile, so that
  // the first wait does not draw the table a second time for it.
  const Micros until = SystemClock::monotonic() + growAnswerWait;
  for (Micros now = SystemClock::monotonic(); now < until; now = SystemClock::monotonic()) {
    const auto [c, r] = readSize();
    if (hasRoom(c, r)) return;
    pollfd fd{wakeRead_, POLLIN, 0};
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - now);
    if (poll(&fd, 1, static_cast<int>(left.count())) > 0) {
      drainWakePipe();
      actOnSignals();
    }
  }
}

void Terminal::askBack() {
  if (!asked_) return;
  // Only while it has the size the game asked for: a size the user has chosen since is theirs.
  if (readSize() == askedSize_) send(textAreaRequest(startSize_.second, startSize_.first));
}

void Terminal::restore() {
  while (!undo_.empty()) {
    std::function<void()> step = std::move(undo_.back());
    undo_.pop_back();
    step();
  }
}

void Terminal::enterRawMode() {
  termios raw = saved_;
  raw.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INPCK | ISTRIP | IXON);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_cflag |= CS8;
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN);  // ISIG stays
  // Without it, the terminal would throw away what is still on its way to the screen when
  // Ctrl-C, Ctrl-Z or Ctrl-backslash is pressed: the end of a frame, or the bytes that give
  // the terminal back when the game leaves.
  raw.c_lflag |= NOFLSH;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  if (tcsetattr(in_, TCSAFLUSH, &raw) != 0) fail("cannot set the terminal's modes");
}

void Terminal::send(const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(out_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EAGAIN) {
      // Left non-blocking by another program: wait until the terminal takes more.
      pollfd fd{out_, POLLOUT, 0};
      poll(&fd, 1, -1);
    } else if (n < 0 && errno != EINTR) {
      return;  // the terminal is gone (hung up): there is no one left to show it to
    }
  }
}

void Terminal::sendScreen(const std::string& bytes) {
  if (!shellScreenKept_) {
    shellScreenKept_ = true;
    send(intoScrollback(rows_ > 0 ? rows_ : neededRows) + bytes);
  } else {
    send(bytes);
  }
}

void Terminal::present(const Console& console) {
  output_.take(console);
  presented_ = true;
  if (noticeShown()) {
    send(output_.takeBell());
  } else {
    sendTable();
  }
}

void Terminal::sendTable() {
  sendScreen(output_.render());
  tableShown_ = true;
}

void Terminal::bell() {
  output_.ringBell();
}

std::optional<Key> Terminal::nextKey(std::optional<Micros> deadline) {
  bool polledWhenDue = false;
  for (;;) {
    actOnSignals();
    if (noticeShown()) {
      holdWhileNotice();
      continue;
    }
    if (auto key = decoder_.next(SystemClock::monotonic())) return key;
    const bool due = deadline && clock_.now() >= *deadline;
    // Woken for the coach's numbers: back to the wait, which shows them. Keys come first, and
    // a wait already due (taking in what was typed) keeps the wake for the next one.
    if (!due && std::exchange(woken_, false)) return std::nullopt;
    // At the deadline the keys already typed are still taken in, once.
    if (due && polledWhenDue) return std::nullopt;
    waitForInput(due ? std::optional<Micros>{Micros{0}} : timeoutFor(deadline), &decoder_);
    polledWhenDue = due;
  }
}

std::optional<Micros> Terminal::timeoutFor(std::optional<Micros> deadline) const {
  std::optional<Micros> wait;
  if (deadline) wait = *deadline - clock_.now();
  if (auto settleAt = decoder_.settleAt()) {
    const Micros untilSettled = *settleAt - SystemClock::monotonic();
    wait = wait ? std::min(*wait, untilSettled) : untilSettled;
  }
  if (wait && *wait < Micros{0}) return Micros{0};
  return wait;
}

void Terminal::waitForInput(std::optional<Micros> timeout, KeyDecoder* into) {
  // A negative descriptor is left out of the poll: no wake-up, no third.
  pollfd fds[3] = {{in_, POLLIN, 0}, {wakeRead_, POLLIN, 0}, {-1, POLLIN, 0}};
  if (wakeUp_ != nullptr) fds[2].fd = wakeUp_->fd();
  // To the microsecond: a tone holds the game for its own length, not up to the next whole
  // millisecond.
  timespec limit{};
  if (timeout) {
    limit.tv_sec = static_cast<time_t>(timeout->count() / 1'000'000);
    limit.tv_nsec = static_cast<long>(timeout->count() % 1'000'000 * 1000);
  }
  if (ppoll(fds, 3, timeout ? &limit : nullptr, nullptr) < 0) {
    if (errno == EINTR) return;  // a signal: acted on by the caller
    fail("cannot wait for the terminal");
  }
  if (fds[1].revents != 0) drainWakePipe();
  if (fds[2].revents != 0) {
    wakeUp_->take();
    woken_ = true;
  }
  if (fds[0].revents != 0) readInput(into);
}

void Terminal::readInput(KeyDecoder* into) {
  char buffer[256];
  const ssize_t n = read(in_, buffer, sizeof buffer);
  if (n > 0) {
    // Typed while the table cannot be seen: dropped. The keys read before stay, whether or
    // not any come meanwhile.
    if (into != nullptr) {
      into->feed(std::string_view(buffer, static_cast<std::size_t>(n)), SystemClock::monotonic());
    }
    return;
  }
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
  endOfInput();
}

void Terminal::endOfInput() {
  // A hang-up closes the input too: its signal, when it came, says why the game ends.
  actOnSignals();
  throw ExitRequest{1, "the input has ended: nobody is left to play"};
}

void Terminal::drainWakePipe() {
  char buffer[64];
  while (read(wakeRead_, buffer, sizeof buffer) > 0) {
  }
}

void Terminal::actOnSignals() {
  PendingSignals pending = takeSignals();
  for (;;) {
    if (pending.leave != 0) throw ExitRequest{128 + pending.leave, {}, pending.leave};
    if (!pending.stopped) break;
    suspend();
    pending = takeSignals();
    pending.continued = false;  // the fg that ended the stop: already taken back
  }
  if (pending.continued) {
    // Stopped by a signal that could not be caught: the shell may have changed the modes.
    takeBack();
  } else if (pending.resized) {
    // Drawn again even at the size it had: shrunk and grown back before the game looked, the
    // terminal has still cut off or moved what it showed.
    checkSize(true);
  }
}

void Terminal::suspend() {
  const Micros start = SystemClock::monotonic();
  send(output_.leaveBytes(!noticeShown()));
  tcsetattr(in_, TCSAFLUSH, &saved_);
  stopAsIfUnhandled();
  takeBack();
  if (!holding_) clock_.held(SystemClock::monotonic() - start);
}

void Terminal::takeBack() {
  enterRawMode();
  output_.invalidate();
  checkSize(true);
}

void Terminal::checkSize(bool redraw) {
  const auto [cols, rows] = readSize();
  // A terminal that does not tell its size is taken to be large enough.
  const bool known = cols > 0 && rows > 0;
  const bool changed = cols != cols_ || rows != rows_;
  const bool wasTooSmall = tooSmall_;
  const bool wasAsideNotice = asideNotice_;
  cols_ = cols;
  rows_ = rows;
  output_.setScreenSize(cols, rows);
  tooSmall_ = known && (cols < neededCols || rows < neededRows);
  // Only before the table is first seen: once playing, the panel comes and goes with the room.
  asideNotice_ = known && !tooSmall_ && !tableShown_ && !withoutAside_ && !hasRoom(cols, rows);
  output_.placeAside(asidePlace(cols, rows));
  if (tooSmall_) {
    if (redraw || changed || !wasTooSmall) sendScreen(output_.notice(tooSmallText(cols, rows)));
  } else if (asideNotice_) {
    if (redraw || changed || !wasAsideNotice)
      sendScreen(output_.notice(noRoomForAsideText(cols, rows)));
  } else if (redraw || changed || wasTooSmall || wasAsideNotice) {
    // Terminals move or rewrap their contents on a resize: the table is drawn again whole.
    output_.invalidate();
    if (presented_) sendTable();
  }
}

void Terminal::holdWhileNotice() {
  holding_ = true;
  const Micros start = SystemClock::monotonic();
  // The keys typed meanwhile: only the answers to the notice are looked for, the rest is dropped.
  KeyDecoder typed;
  while (noticeShown()) {
    std::optional<Micros> settle;
    if (auto at = typed.settleAt()) settle = std::max(Micros{0}, *at - SystemClock::monotonic());
    waitForInput(settle, &typed);
    while (auto key = typed.next(SystemClock::monotonic())) {
      if (leavesFromNotice(*key)) throw ExitRequest{0, {}};
      if (*key == keys::returnKey && asideNotice_) {
        withoutAside_ = true;
        checkSize(true);
        break;
      }
    }
    actOnSignals();
  }
  holding_ = false;
  clock_.held(SystemClock::monotonic() - start);
}

}  // namespace blackjack::platform
