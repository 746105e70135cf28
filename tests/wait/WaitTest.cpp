/*
 * Checks how Wait passes keys on, keeps those typed while the game is busy, and treats F10 as the
 * sound switch. WaitRig joins a Wait to scripted keys and a virtual clock, so pauses take no real
 * time. Its screen and its Wait share one soundOn: the Wait flips it, and the screen notes its
 * value at each present. The list of noted values therefore tells whether a flip came during a
 * wait or only after it.
 */
#include "wait/Wait.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/Console.h"
#include "support/Fakes.h"

namespace blackjack {
namespace {

using testing::ScriptedInput;
using testing::VirtualClock;

// Notes the sound setting every time a wait presents the screen, which shows when an F10 press
// took effect: at once, or only when the wait ended.
class SoundWatchingScreen final : public Screen {
 public:
  explicit SoundWatchingScreen(const int& soundOn) : soundOn_(soundOn) {}
  void present(const Console&) override { seen.push_back(soundOn_); }
  void bell() override {}

  std::vector<int> seen;

 private:
  // Held by reference, so each present reads the setting as it is at that moment.
  const int& soundOn_;
};

// The wait on scripted keys and a virtual clock, F10 armed unless asked otherwise.
struct WaitRig {
  explicit WaitRig(bool armed = true) {
    if (armed) wait.installSoundToggle();
  }

  // Members are built in this order, so the setting, clock, input, console and screen exist before
  // the Wait that refers to them.
  int soundOn = 1;
  VirtualClock clock;
  ScriptedInput input{clock};
  Console console;
  SoundWatchingScreen screen{soundOn};
  Wait wait{console, screen, input, clock, soundOn};
};

constexpr Micros ms(long long n) {
  return Micros{n * 1000};
}

// The key comes as decoded: the prompts tell Return from 0, and a key without a character
// from any answer, by the key itself.
TEST(Wait, WaitKeyGivesTheKey) {
  WaitRig k;
  for (const Key key : {keys::returnKey, keys::character('0'), keys::character('c'),
                        keys::character('C'), keys::up, Key{0, 59}}) {
    k.input.type(key);
    EXPECT_EQ(k.wait.waitKey(), key);
  }
  // The wait sleeps in the input until a key comes; it never polls against a deadline.
  EXPECT_TRUE(k.input.waits.empty());
  // One present for each of the six keys: the screen is brought up to date before each wait.
  EXPECT_EQ(k.screen.seen.size(), 6u);
}

TEST(Wait, FTenAtTheKeyWaitFlipsAtOnceAndTheWaitGoesOn) {
  WaitRig k;
  k.input.type(keys::f10);
  k.input.type(keys::f10);
  k.input.type(keys::f10);
  k.input.type("x");
  EXPECT_EQ(k.wait.waitKey(), keys::character('x'));
  EXPECT_EQ(k.soundOn, 0);
  // Each press flips before the next present, and three flips from 1 end at 0. The wait returns
  // only for the x.
  EXPECT_EQ(k.screen.seen, (std::vector<int>{1, 0, 1, 0}));
}

TEST(Wait, FlipMakesOneZeroAndAnyOtherValueOne) {
  for (auto [before, after] :
       {std::pair{1, 0}, std::pair{0, 1}, std::pair{2, 1}, std::pair{-1, 1}}) {
    WaitRig k;
    // Set after the Wait was built, so the flip has to work on the shared variable and not on a
    // value taken at the start.
    k.soundOn = before;
    k.input.type(keys::f10);
    k.input.type("x");
    k.wait.waitKey();
    EXPECT_EQ(k.soundOn, after) << "from " << before;
  }
}

TEST(Wait, BeforeTheToggleIsInstalledFTenIsAKey) {
  WaitRig k(false);
  k.input.type(keys::f10);
  EXPECT_EQ(k.wait.waitKey(), keys::f10);
  EXPECT_EQ(k.soundOn, 1);
}

TEST(Wait, FTenWhileALineIsTypedFlipsOnceWhenTheLineEnds) {
  WaitRig k;
  for (int presses : {1, 2}) {
    SCOPED_TRACE(presses);
    k.soundOn = 1;
    k.input.type("1");
    for (int i = 0; i < presses; ++i)
      k.input.type(keys::f10);
    k.input.type("2");
    k.input.type(keys::returnKey);
    std::vector<Key> line;
    while (line.empty() || line.back() != keys::returnKey)
      line.push_back(k.wait.lineKey());
    // F10 is swallowed by lineKey and never becomes part of the line.
    EXPECT_EQ(line,
              (std::vector<Key>{keys::character('1'), keys::character('2'), keys::returnKey}));
    EXPECT_EQ(k.soundOn, 1);
    k.wait.endLine();
    // Two presses still flip once. If they were counted singly, the second would turn the sound
    // back on.
    EXPECT_EQ(k.soundOn, 0);
  }
}

TEST(Wait, APauseLastsItsLengthAndKeepsTheKeysTyped) {
  WaitRig k;
  k.input.typeAt(ms(100), keys::character('c'));
  k.input.typeAt(ms(900), keys::returnKey);
  // Untimed, so it cannot arrive during the pause; it comes only when waitKey asks without a
  // deadline.
  k.input.type("z");
  k.wait.pause(ms(1200));
  // Two keys came in on the way, and neither cut the pause short.
  EXPECT_EQ(k.clock.now(), ms(1200));
  EXPECT_EQ(k.wait.waitKey(), keys::character('c'));
  EXPECT_EQ(k.wait.waitKey(), keys::returnKey);
  EXPECT_EQ(k.wait.waitKey(), keys::character('z'));
}

TEST(Wait, KeptKeysAlsoFeedTheNextLine) {
  WaitRig k;
  k.input.typeAt(ms(10), keys::character('7'));
  k.wait.pause(ms(1200));
  // lineKey draws on the same kept keys as waitKey.
  EXPECT_EQ(k.wait.lineKey(), keys::character('7'));
}

TEST(Wait, TheKeyBufferKeepsFifteenKeys) {
  WaitRig k;
  for (int i = 0; i < 20; ++i)
    k.input.typeAt(ms(i + 1), keys::character(static_cast<char>('a' + i)));
  k.input.type("Z");
  k.wait.pause(ms(1200));
  std::string read;
  for (int i = 0; i < 16; ++i)
    read += static_cast<char>(k.wait.waitKey().code);
  // a to o are the first 15 keys; p to t arrive with the buffer full and are dropped, not put in
  // place of older ones. The sixteenth read finds the buffer empty and takes Z from the script.
  EXPECT_EQ(read, "abcdefghijklmnoZ");
}

TEST(Wait, FTenDuringAPauseFlipsAtOnce) {
  WaitRig k;
  k.input.typeAt(ms(100), keys::f10);
  k.input.typeAt(ms(200), keys::f10);
  k.wait.pause(ms(1200));
  EXPECT_EQ(k.soundOn, 1);
  // One present at the start and one after each press. The two flips cancel out, so soundOn is 1
  // again.
  EXPECT_EQ(k.screen.seen, (std::vector<int>{1, 0, 1}));
  EXPECT_EQ(k.clock.now(), ms(1200));
  k.input.type("x");
  EXPECT_EQ(k.wait.waitKey(), keys::character('x'));  // F10 was not kept as a key
}

TEST(Wait, FTenWhileASoundHoldsTheGameFlipsOnceWhenItEnds) {
  WaitRig k;
  k.input.typeAt(ms(2), keys::f10);
  k.input.typeAt(ms(3), keys::character('c'));
  k.input.typeAt(ms(5), keys::f10);
  k.wait.holdUntil(ms(10));
  EXPECT_EQ(k.clock.now(), ms(10));
  // Four presents, at the start and after each of the three keys, all see sound on. The two
  // presses become one flip once the hold is over, unlike in a pause, where each takes effect as
  // it comes.
  EXPECT_EQ(k.screen.seen, (std::vector<int>{1, 1, 1, 1}));
  EXPECT_EQ(k.soundOn, 0);
  EXPECT_EQ(k.wait.waitKey(), keys::character('c'));
}

TEST(Wait, BetweenStepsTheKeysAlreadyTypedAreTakenIn) {
  WaitRig k;
  k.input.typeAt(ms(0), keys::f10);
  k.input.typeAt(ms(0), keys::character('p'));
  k.input.typeAt(ms(50), keys::character('q'));  // not typed yet
  k.input.type("r");
  k.wait.honourPending();
  EXPECT_EQ(k.soundOn, 0);
  // Only keys due at the present moment are taken, so the clock does not move.
  EXPECT_EQ(k.clock.now(), ms(0));
  EXPECT_EQ(k.wait.waitKey(), keys::character('p'));
  // q and r are still in the script: p came from the kept keys.
  EXPECT_FALSE(k.input.empty());
}

}  // namespace
}  // namespace blackjack
