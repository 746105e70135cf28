#pragma once

#include <string_view>
#include <vector>

#include "base/Clock.h"

namespace blackjack {

// The loudspeaker's music notation: commands read left to right, each a letter and a whole
// number. L n sets the length of the following notes to 1/n of a whole note (1..64), T n the
// tempo in quarter notes per minute, N n plays note n (1..84, 0 a rest). Lengths are counted
// in whole ticks of the PC's sound timer, so a short note keeps the length it has on a PC
// rather than the exact 240 / (T x L) seconds.
namespace toneText {
inline constexpr long long timerInputHz = 1'193'180;  // the timer ticks at 1193180 / 2048 Hz
inline constexpr long long timerDivisor = 2048;
inline constexpr long long wholeNoteTicks = 139'776;  // a whole note at tempo 1 (about 240 s)
inline constexpr int defaultLength = 4;
inline constexpr int defaultTempo = 120;
}  // namespace toneText

struct ToneNote {
  double hz = 0;         // 0 for a rest
  int toneTicks = 0;     // the sounding part, 7/8 of the note (none for a rest)
  int silenceTicks = 0;  // the closing silence, 1/8 of the note (all of it for a rest)

  Micros length() const;
  Micros silence() const;
  friend bool operator==(const ToneNote&, const ToneNote&) = default;
};

// The frequency of note n in equal temperament: 880 x 2^((n - 46) / 12) Hz.
double noteFrequency(int note);
// The time of `ticks` ticks of the sound timer, to the nearest microsecond.
Micros timerTicks(int ticks);
// The notes of a text, in order. Each text starts from the default length and tempo, so no
// setting carries over from one text to the next. Blanks are skipped; anything that is not a
// command, and a command whose number is out of its range, is passed over.
std::vector<ToneNote> readToneText(std::string_view text);

}  // namespace blackjack
