// A sound device that never opens, as a sound server that has stopped answering: ALSA's file
// device on a FIFO that nobody reads. Its setting up waits for a reader without end; the game
// must not wait with it.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "GameSession.h"
#include "PlayArguments.h"
#include "ScratchFolder.h"

namespace blackjack::e2e {
namespace {

TEST(HeldSoundDevice, TheGameGoesOnWithTheBellAndCtrlCLeaves) {
  ScratchFolder folder;
  const std::string fifo = (folder / "server.wav").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  folder.write("asound.conf", "pcm.!default {\n  type file\n  format \"wav\"\n  file \"" + fifo +
                                  "\"\n  slave.pcm { type null }\n}\n");
  SessionOptions options;
  options.environment.push_back("ALSA_CONFIG_PATH=" + (folder / "asound.conf").string());
  GameSession game(gameBinary(), playArguments(1, 1, "auto"), options);
  // The first prompt's tone is where the device is first asked for.
  ASSERT_TRUE(game.start());
  // A refused bet, and the prompt again.
  game.pty().send("600\r");
  ASSERT_TRUE(game.pty().waitForTextAt(23, 55, "Mise maximum : 500 "));
  ASSERT_TRUE(game.pty().waitUntil([](const ScreenImage& s) {
    return promptOn(s) == Prompt{Prompt::bet} && s.text(23, 55, 4) == "    ";
  })) << game.screen().dump();
  // The round goes on: the deal, the face-down card's tone, the JOUEZ prompt.
  game.bet("10");
  ASSERT_TRUE(game.prompt() && game.prompt()->kind == Prompt::jouez) << game.screen().dump();
  // A wrong key beeps: the terminal's bell stands in for the device.
  const int before = game.terminal().bells();
  game.pty().send("x");
  EXPECT_TRUE(game.pty().waitFor([&] { return game.terminal().bells() > before; }));
  // The prompt comes again (its tone skipped), and the round waits at it.
  game.pty().send("Q");
  EXPECT_TRUE(game.pty().waitFor([&] { return game.terminal().bells() > before + 1; }));
  EXPECT_EQ(promptOn(game.screen()), game.prompt()) << game.screen().dump();
  game.pty().send("\x03");
  EXPECT_EQ(game.pty().waitForExit(milliseconds(3'000)), 130);
}

}  // namespace
}  // namespace blackjack::e2e
