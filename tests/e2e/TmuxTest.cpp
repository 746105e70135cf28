// The table as a person sees it in tmux: the game run in a detached tmux session of 80 x 25
// and read back with capture-pane, escape sequences and all, through the emulator.

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <gtest/gtest.h>

#include "GameSession.h"
#include "OnPath.h"
#include "ScratchFolder.h"

namespace blackjack::e2e {
namespace {

std::string run(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
      out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

// A tmux server of the test's own, on a socket named after the test's process, stopped at the
// end.
class TmuxServer {
 public:
  explicit TmuxServer(std::string tmux)
      : tmux_(std::move(tmux)), socket_("blackjack-e2e-" + std::to_string(getpid())) {}
  ~TmuxServer() { run(command("kill-server") + " 2>/dev/null"); }
  std::string command(const std::string& arguments) const {
    return "env -u TMUX LANG=C.UTF-8 " + tmux_ + " -u -L " + socket_ + " -f /dev/null " + arguments;
  }

 private:
  std::string tmux_;
  std::string socket_;
};

// What capture-pane gives, shown by the emulator: the lines, each with the escape sequences
// of its colours.
ScreenImage render(const std::string& capture) {
  Emulator emulator(25, 80);
  std::string lines = capture;
  while (!lines.empty() && lines.back() == '\n')
    lines.pop_back();
  std::string bytes;
  for (char c : lines)
    bytes += c == '\n' ? std::string("\r\n") : std::string(1, c);
  emulator.feed(bytes);
  return emulator.screen();
}

TEST(Tmux, ShowsTheTableAndTheBetPromptAsAPersonSeesThem) {
  const std::optional<std::string> tmux = onPath("tmux");
  if (!tmux) GTEST_SKIP() << "tmux is not installed: the check in tmux is skipped";
  TmuxServer server(*tmux);
  // Its history, if it kept one, in a folder of the test's own.
  const ScratchFolder state;
  std::string game =
      "env LANG=C.UTF-8 XDG_STATE_HOME=" + state.path().string() + " " + gameBinary();
  for (const std::string& argument : gameArguments(1))
    game += " " + argument;
  ASSERT_EQ(
      std::system(server.command("new-session -d -s table -x 80 -y 25 '" + game + "'").c_str()), 0);

  ScreenImage expected = fixedTable();
  expected.write(22, 55, kBetPrompt, kNormal);
  ScreenImage shown;
  const auto deadline = std::chrono::steady_clock::now() + kGenerousTimeout;
  do {
    shown = render(run(server.command("capture-pane -p -e -N -t table")));
    if (shown.text(22, 55, 25) == kBetPrompt) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  } while (std::chrono::steady_clock::now() < deadline);
  EXPECT_TRUE(sameRows(shown, expected, 1, 25));
}

}  // namespace
}  // namespace blackjack::e2e
