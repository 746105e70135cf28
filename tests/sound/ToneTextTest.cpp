/*
 * Checks how a text of L, T and N commands is turned into notes. Most tests hand a short text to
 * readToneText and compare the pitch, the ticks of tone and the ticks of silence it gives back;
 * noteFrequency is checked directly. Ticks are whole numbers, so the expected values include what
 * rounding down loses.
 */
#include "sound/ToneText.h"

#include <gtest/gtest.h>

#include <cmath>

namespace blackjack {
namespace {

TEST(ToneText, TheGameTonesAreEightTicksOfToneAndOneOfSilence) {
  struct Case {
    const char* text;
    double hz;
  };
  for (const Case& c : {Case{"L64T200N70", 3520.0}, Case{"L64T200N46", 880.0}}) {
    SCOPED_TRACE(c.text);
    // 139776 / (200 x 64) is 10.92, so the note has 10 ticks. 7/8 of that is 8.75 and 1/8 is 1.25,
    // cut to 8 and 1, so the parts add up to 9.
    const std::vector<ToneNote> notes = readToneText(c.text);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NEAR(notes[0].hz, c.hz, 1e-9);
    EXPECT_EQ(notes[0].toneTicks, 8);
    EXPECT_EQ(notes[0].silenceTicks, 1);
    EXPECT_EQ(notes[0].length(), Micros{13'731});  // 8 x 2048 / 1193180 s
    EXPECT_EQ(notes[0].silence(), Micros{1'716});
  }
}

TEST(ToneText, NotesFollowEqualTemperamentFromA880) {
  struct Case {
    int note;
    double hz;
  };
  // Twelve notes make an octave: 34 is 440 Hz, 46 is 880 Hz, and 70, two octaves higher, is 3520
  // Hz. Notes 1 and 84 are the ends of the range.
  for (const Case& c : {Case{34, 440.0}, Case{25, 261.626}, Case{46, 880.0}, Case{70, 3520.0},
                        Case{1, 65.406}, Case{84, 7902.13}}) {
    SCOPED_TRACE(c.note);
    EXPECT_NEAR(noteFrequency(c.note), c.hz, 0.01);
  }
}

TEST(ToneText, LengthAndTempoCountWholeTicks) {
  struct Case {
    const char* text;
    int toneTicks;
    int silenceTicks;
  };
  // 139776 / (T x L) ticks: L4 T120 gives 291 (254 + 36), L1 T32 gives 4368 (3822 + 546).
  for (const Case& c : {Case{"N34", 254, 36}, Case{"L1T32N34", 3822, 546}, Case{"L64T255N34", 7, 1},
                        Case{"L64T9999N34", 1, 0}}) {
    // L64T9999 comes to less than one tick, yet the tone must still last one tick, with no
    // silence.
    SCOPED_TRACE(c.text);
    const std::vector<ToneNote> notes = readToneText(c.text);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].toneTicks, c.toneTicks);
    EXPECT_EQ(notes[0].silenceTicks, c.silenceTicks);
  }
}

TEST(ToneText, ARestIsAllSilence) {
  // A rest has nothing to split 7 to 1, so it keeps all 10 ticks where a sounded note of this
  // length keeps 9.
  EXPECT_EQ(readToneText("L64T200N0"), (std::vector<ToneNote>{{0, 0, 10}}));
}

TEST(ToneText, SettingsHoldForTheFollowingNotesOfOneTextOnly) {
  const std::vector<ToneNote> notes = readToneText("L64T200N46 N0 L8N34");
  ASSERT_EQ(notes.size(), 3u);
  EXPECT_EQ(notes[0].toneTicks + notes[0].silenceTicks, 9);
  EXPECT_EQ(notes[1].silenceTicks, 10);
  EXPECT_EQ(notes[2].toneTicks, 76);  // 139776 / 1600 = 87 ticks, 7/8 of them
  // A new text starts again from the default length and tempo.
  EXPECT_EQ(readToneText("N34"), readToneText("L4T120N34"));
}

TEST(ToneText, WhatIsNotACommandIsPassedOver) {
  for (const char* text : {"", "X12", "N", "N85", "N99999999999999"}) {
    EXPECT_TRUE(readToneText(text).empty()) << text;
  }
  // A length or tempo out of its range leaves the setting as it was.
  for (const char* text : {"L0N34", "L65N34", "T0N34", "n3 N34"}) {
    // The lower-case n3 must add no note either, since the results are compared whole.
    EXPECT_EQ(readToneText(text), readToneText("N34")) << text;
  }
}

}  // namespace
}  // namespace blackjack
