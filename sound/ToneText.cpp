/*
 * Turns a music text into notes measured in timer ticks, and ticks into microseconds.
 * readToneText() carries the length and tempo along as it reads, and each N command fixes its note
 * with the values then in force.
 */
#include "sound/ToneText.h"

#include <cmath>
#include <optional>

namespace blackjack {

namespace {

// The whole number that follows a command letter, or nothing if no digit follows. Stops
// growing past any sensible value, so a long run of digits cannot overflow.
std::optional<long long> readNumber(std::string_view text, std::size_t& at) {
  if (at >= text.size() || text[at] < '0' || text[at] > '9') return std::nullopt;
  long long value = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    // Growth stops at seven digits, but the loop still consumes the rest, so they are not read as
    // commands.
    if (value < 1'000'000) value = value * 10 + (text[at] - '0');
  }
  return value;
}

ToneNote noteOf(int note, int length, int tempo) {
  // At tempo 120 and length 4 this is 139776 / 480 = 291 ticks: 254 of tone and 36 of silence,
  // each rounded down.
  const long long fullTicks = toneText::wholeNoteTicks / (1LL * tempo * length);
  if (note == 0) return ToneNote{0, 0, static_cast<int>(fullTicks)};
  const long long toneTicks = fullTicks * 7 / 8;
  // At the fastest settings fullTicks is 0; a sounding note still gets one tick.
  return ToneNote{noteFrequency(note), static_cast<int>(toneTicks < 1 ? 1 : toneTicks),
                  static_cast<int>(fullTicks / 8)};
}

}  // namespace

Micros ToneNote::length() const {
  return timerTicks(toneTicks);
}

Micros ToneNote::silence() const {
  return timerTicks(silenceTicks);
}

double noteFrequency(int note) {
  return 880.0 * std::exp2((note - 46) / 12.0);
}

Micros timerTicks(int ticks) {
  const long long hz = toneText::timerInputHz;
  // Adding half the divisor rounds to nearest: 291 ticks give 499479 microseconds.
  return Micros{(ticks * toneText::timerDivisor * 1'000'000 + hz / 2) / hz};
}

std::vector<ToneNote> readToneText(std::string_view text) {
  std::vector<ToneNote> notes;
  int length = toneText::defaultLength;
  int tempo = toneText::defaultTempo;
  std::size_t at = 0;
  while (at < text.size()) {
    const char command = text[at++];
    if (command != 'L' && command != 'T' && command != 'N') continue;
    const std::optional<long long> value = readNumber(text, at);
    if (!value) continue;
    if (command == 'L' && *value >= 1 && *value <= 64) length = static_cast<int>(*value);
    if (command == 'T' && *value >= 1 && *value <= 9999) tempo = static_cast<int>(*value);
    // No lower bound is needed, as readNumber() accepts no sign.
    if (command == 'N' && *value <= 84)
      notes.push_back(noteOf(static_cast<int>(*value), length, tempo));
  }
  return notes;
}

}  // namespace blackjack
