#include "sound/Speaker.h"

#include <gtest/gtest.h>

#include "sound/Tones.h"
#include "support/TestTable.h"

namespace blackjack {
namespace {

using testing::TestTable;
using Sound = testing::RecordingToneDevice::Sound;

constexpr Micros toneLength{13'731};  // 8 ticks of the sound timer
constexpr Micros toneSilence{1'716};  // 1 tick
constexpr Micros beepLength{220'000};

struct SpeakerTest : ::testing::Test {
  SpeakerTest() { table.game.wait.installSoundToggle(); }

  Micros now() { return table.clock.now(); }
  void promptTone() { playPromptTone(game.speaker, game.state.soundOn); }
  void holeCardTone() { playHoleCardTone(game.speaker, game.state.soundOn); }
  void beep() { blackjack::beep(game.speaker); }
  const std::vector<Sound>& sounds() const { return table.tones.sounds; }

  TestTable table;
  Game& game = table.game;
};

void expectSound(const Sound& sound, Micros start, double hz, Micros length, Micros silence) {
  EXPECT_EQ(sound.start, start);
  EXPECT_DOUBLE_EQ(sound.hz, hz);
  EXPECT_EQ(sound.length, length);
  EXPECT_EQ(sound.silence, silence);
}

TEST_F(SpeakerTest, EachToneHoldsTheGameForItsToneOnly) {
  promptTone();
  EXPECT_EQ(now(), toneLength);
  holeCardTone();
  ASSERT_EQ(sounds().size(), 2u);
  expectSound(sounds()[0], Micros{0}, 3520, toneLength, toneSilence);
  // The second tone waits for the first one's closing silence.
  expectSound(sounds()[1], toneLength + toneSilence, 880, toneLength, toneSilence);
  EXPECT_EQ(now(), toneLength + toneSilence + toneLength);
  EXPECT_DOUBLE_EQ(sounds()[0].hz / sounds()[1].hz, 4.0);  // two octaves apart
}

TEST_F(SpeakerTest, TonesPlayOnlyWhileTheSoundIsOne) {
  for (int soundOn : {0, 2, -1}) {
    game.state.soundOn = soundOn;
    promptTone();
    holeCardTone();
  }
  EXPECT_TRUE(sounds().empty());
  EXPECT_EQ(now(), Micros{0});
  game.state.soundOn = 1;
  promptTone();
  EXPECT_EQ(sounds().size(), 1u);
}

TEST_F(SpeakerTest, TheBeepSoundsWhateverTheSettingAndHoldsNothing) {
  game.state.soundOn = 0;
  beep();
  EXPECT_EQ(now(), Micros{0});
  ASSERT_EQ(sounds().size(), 1u);
  expectSound(sounds()[0], Micros{0}, 800, beepLength, Micros{0});
}

TEST_F(SpeakerTest, ToneAfterTheBeepWaitsForIt) {
  beep();
  promptTone();
  ASSERT_EQ(sounds().size(), 2u);
  expectSound(sounds()[1], beepLength, 3520, toneLength, toneSilence);
  EXPECT_EQ(now(), beepLength + toneLength);
}

TEST_F(SpeakerTest, WithTheSoundOffThePromptComesBackWhileTheBeepSounds) {
  game.state.soundOn = 0;
  beep();
  promptTone();
  EXPECT_EQ(now(), Micros{0});
  // A second beep still waits its turn on the loudspeaker.
  beep();
  ASSERT_EQ(sounds().size(), 2u);
  EXPECT_EQ(sounds()[1].start, beepLength);
  EXPECT_EQ(now(), beepLength);
}

TEST_F(SpeakerTest, BeepAfterAToneWaitsForItsClosingSilence) {
  holeCardTone();
  beep();
  ASSERT_EQ(sounds().size(), 2u);
  EXPECT_EQ(sounds()[1].start, toneLength + toneSilence);
  EXPECT_EQ(now(), toneLength + toneSilence);
}

TEST_F(SpeakerTest, FTenDuringAToneFlipsOnceWhenItEnds) {
  // Two presses while the tone sounds merge; a key typed meanwhile is kept.
  table.input.typeAt(Micros{2'000}, keys::f10);
  table.input.typeAt(Micros{4'000}, keys::character('c'));
  table.input.typeAt(Micros{6'000}, keys::f10);
  promptTone();
  EXPECT_EQ(game.state.soundOn, 0);
  EXPECT_EQ(now(), toneLength);
  EXPECT_EQ(game.wait.waitKey(), keys::character('c'));
  // Off now: the next prompt is silent until F10 turns the sound back on.
  promptTone();
  EXPECT_EQ(sounds().size(), 1u);
  table.input.typeAt(now(), keys::f10);
  game.wait.honourPending();
  promptTone();
  EXPECT_EQ(sounds().size(), 2u);
}

TEST_F(SpeakerTest, FTenWhileAToneWaitsForTheBeepFlipsWhenTheWaitEnds) {
  beep();
  table.input.typeAt(Micros{100'000}, keys::f10);
  promptTone();  // already started: it plays out
  EXPECT_EQ(sounds().size(), 2u);
  EXPECT_EQ(game.state.soundOn, 0);
}

TEST_F(SpeakerTest, WithoutADeviceTheBeepRingsTheBellAndNothingWaits) {
  table.tones.isReady = false;
  beep();
  promptTone();
  beep();
  holeCardTone();
  EXPECT_EQ(table.screen.bells, 2);
  EXPECT_TRUE(sounds().empty());
  EXPECT_EQ(now(), Micros{0});
  EXPECT_TRUE(table.input.waits.empty());
}

// Sound off: no device and no bell; nothing waits and nothing is drawn for a tone.
TEST_F(SpeakerTest, WithTheSoundChosenOffNothingSoundsNothingRingsAndNothingWaits) {
  table.tones.isReady = false;
  table.tones.bellInstead = false;
  const int presents = table.screen.presents;
  beep();
  promptTone();
  beep();
  holeCardTone();
  EXPECT_EQ(table.screen.bells, 0);
  EXPECT_EQ(table.screen.presents, presents);
  EXPECT_EQ(now(), Micros{0});
  EXPECT_TRUE(table.input.waits.empty());
}

// A device that fails on its first write: that beep rings the bell at once, and so does every
// later one; the tones are then skipped without holding the game.
TEST_F(SpeakerTest, ADeviceThatFailsToWriteGivesTheBellForThatBeepAndIsGivenUp) {
  table.tones.failsToWrite = true;
  beep();
  EXPECT_EQ(table.screen.bells, 1);
  promptTone();
  beep();
  EXPECT_EQ(table.screen.bells, 2);
  EXPECT_EQ(sounds().size(), 1u);
  EXPECT_EQ(now(), Micros{0});
}

TEST_F(SpeakerTest, AToneThatFailsToWriteHoldsNothing) {
  table.tones.failsToWrite = true;
  promptTone();
  EXPECT_EQ(now(), Micros{0});
  beep();
  EXPECT_EQ(table.screen.bells, 1);
}

}  // namespace
}  // namespace blackjack
