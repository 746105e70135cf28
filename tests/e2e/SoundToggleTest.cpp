// F10 at any moment of the game: between prompts (during a pause), while a bet is typed, at the
// JOUEZ prompt. It turns the two tones off and on, never the beep, and is never a key: nothing
// is echoed, no prompt takes it for an answer.

#include <gtest/gtest.h>

#include "GameSession.h"
#include "PlayArguments.h"
#include "SoundRecording.h"

namespace blackjack::e2e {
namespace {

const std::string kF10 = "\x1b[21~";

// One game of seed 1 (a bet of 10 comes to the JOUEZ prompt) on the audio device, every sound
// caught in a file. `f10` is sent at each of the moments below, or not at all.
std::optional<std::string> soundsOfAGame(bool f10) {
  ScratchFolder folder;
  SoundRecording recording(folder);
  GameSession game(gameBinary(), playArguments(1, 500, "auto"), recording.sessionOptions());
  const std::string toggle = f10 ? kF10 : "";
  EXPECT_TRUE(game.start());
  // A refused bet's message and its pause: the F10 flips at once, so the prompt that follows
  // plays no tone.
  game.pty().send("600\r");
  EXPECT_TRUE(game.pty().waitForTextAt(23, 55, "Mise maximum : 500 "));
  game.pty().send(toggle);
  EXPECT_TRUE(game.pty().waitUntil([](const ScreenImage& s) {
    return promptOn(s) == Prompt{Prompt::bet} && s.text(23, 55, 4) == "    ";
  }));
  // In the middle of the bet: nothing echoed, and the flip waits for Return.
  game.pty().send("1" + toggle + "0");
  EXPECT_TRUE(game.pty().waitForTextAt(kBetRow, kBetColumn, "10 "));
  game.answer("\r");
  EXPECT_TRUE(game.prompt() && game.prompt()->kind == Prompt::jouez) << game.screen().dump();
  // At JOUEZ: a wrong key beeps with the sound on or off, and the prompt comes again with its
  // tone. An F10 typed right after it flips before that prompt, at once, and the prompt keeps
  // waiting. (The keys come in one piece: two F10 presses that came while one sound held the
  // game would be one flip.)
  game.answer("x" + toggle + "x\r");
  EXPECT_TRUE(game.prompt() && game.prompt()->kind == Prompt::bet) << game.screen().dump();
  game.answer("FIN\r");
  EXPECT_EQ(game.pty().waitForExit(), 0);
  return recording.sounds();
}

TEST(SoundToggle, F10TurnsTheTonesOffAndOnButNeverTheBeep) {
  const std::optional<std::string> plain = soundsOfAGame(false);
  if (!plain) GTEST_SKIP() << "no sound file: the game is built without ALSA";
  // The prompt tone at each prompt, the hole-card tone with the face-down card, the beep for
  // each wrong key (a prompt's tone waits for it to end).
  EXPECT_EQ(*plain, "PPHPBPBPP");
  // Off in the pause, on at the end of the bet, off again at JOUEZ: the beep still sounds.
  EXPECT_EQ(soundsOfAGame(true), "PHPBB");
}

// Without an audio device the beep is the terminal's bell: a wrong key at JOUEZ rings it, with
// the sound effects on or off, and F10 itself rings nothing.
TEST(SoundToggle, WithTheBellTheWrongKeyRingsWhateverF10Says) {
  GameSession game(gameBinary(), playArguments(1, 1, "bell"));
  ASSERT_TRUE(game.start());
  game.pty().send("1" + kF10 + "0");
  ASSERT_TRUE(game.pty().waitForTextAt(kBetRow, kBetColumn, "10 "));
  game.answer("\r");
  ASSERT_TRUE(game.prompt() && game.prompt()->kind == Prompt::jouez) << game.screen().dump();
  const int before = game.terminal().bells();
  // Typed ahead of the game: each wrong key still rings its own bell.
  game.answer("x" + kF10 + "x" + kF10 + kF10 + "x\r");
  ASSERT_TRUE(game.prompt() && game.prompt()->kind == Prompt::bet) << game.screen().dump();
  EXPECT_EQ(game.terminal().bells(), before + 3);
}

}  // namespace
}  // namespace blackjack::e2e
