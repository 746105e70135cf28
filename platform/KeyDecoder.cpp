#include "platform/KeyDecoder.h"

#include "platform/Cp437.h"

namespace blackjack::platform {

namespace {

constexpr std::uint8_t esc = 0x1B;
constexpr std::uint8_t bel = 0x07;
constexpr std::uint8_t can = 0x18;
constexpr std::uint8_t sub = 0x1A;

// PC scan codes of the keys without a character.
namespace scan {
constexpr std::uint8_t f1 = 59;  // F1..F10 are 59..68
constexpr std::uint8_t f11 = 133;
constexpr std::uint8_t f12 = 134;
constexpr std::uint8_t home = 71;
constexpr std::uint8_t up = 72;
constexpr std::uint8_t pageUp = 73;
constexpr std::uint8_t left = 75;
constexpr std::uint8_t right = 77;
constexpr std::uint8_t end = 79;
constexpr std::uint8_t down = 80;
constexpr std::uint8_t pageDown = 81;
constexpr std::uint8_t insert = 82;
constexpr std::uint8_t del = 83;
}  // namespace scan

bool isFinal(std::uint8_t b) {
  return b >= 0x40 && b <= 0x7E;
}

// The final letter of ESC [ x or ESC O x, with no parameter.
std::optional<std::uint8_t> cursorKey(std::uint8_t final) {
  switch (final) {
    case 'A':
      return scan::up;
    case 'B':
      return scan::down;
    case 'C':
      return scan::right;
    case 'D':
      return scan::left;
    case 'H':
      return scan::home;
    case 'F':
      return scan::end;
    default:
      return std::nullopt;
  }
}

// ESC [ n ~ : the editing keys and the function keys of xterm, rxvt, screen and the console.
std::optional<std::uint8_t> tildeKey(int n) {
  switch (n) {
    case 1:
      return scan::home;  // tmux, screen, the Linux console
    case 2:
      return scan::insert;
    case 3:
      return scan::del;
    case 4:
      return scan::end;  // tmux, screen, the Linux console
    case 5:
      return scan::pageUp;
    case 6:
      return scan::pageDown;
    case 7:
      return scan::home;  // rxvt
    case 8:
      return scan::end;  // rxvt
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:  // rxvt's F1..F4, everyone's F5
      return static_cast<std::uint8_t>(scan::f1 + n - 11);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:  // F6..F10
      return static_cast<std::uint8_t>(scan::f1 + 5 + n - 17);
    case 23:
      return scan::f11;
    case 24:
      return scan::f12;
    default:
      return std::nullopt;  // 200 and 201 are the paste markers, 25.. shifted keys
  }
}

}  // namespace

void KeyDecoder::feed(std::string_view bytes, Micros now) {
  // What waited too long before these bytes came is settled without them.
  settle(now);
  for (char c : bytes)
    take(static_cast<std::uint8_t>(c));
  if (!bytes.empty()) lastByte_ = now;
}

std::optional<Key> KeyDecoder::next(Micros now) {
  settle(now);
  if (keys_.empty()) return std::nullopt;
  Key key = keys_.front();
  keys_.pop_front();
  return key;
}

std::optional<Micros> KeyDecoder::settleAt() const {
  if (state_ == State::ground) return std::nullopt;
  return lastByte_ + escapeDelay;
}

void KeyDecoder::clear() {
  keys_.clear();
  state_ = State::ground;
}

void KeyDecoder::settle(Micros now) {
  if (state_ == State::ground || now - lastByte_ < escapeDelay) return;
  if (state_ == State::escape) emit(keys::escape);
  state_ = State::ground;
}

void KeyDecoder::emitScan(std::optional<std::uint8_t> scanCode) {
  if (scanCode) emit(Key{0, *scanCode});
}

void KeyDecoder::take(std::uint8_t byte) {
  switch (state_) {
    case State::ground:
      takeGround(byte);
      return;
    case State::utf8:
      takeUtf8(byte);
      return;
    case State::escape:
      takeEscape(byte);
      return;
    case State::csi:
      takeCsi(byte);
      return;
    case State::ss3:
      takeSs3(byte);
      return;
    case State::linuxFunction:
      takeLinuxFunction(byte);
      return;
    case State::mouse:
      if (--mouseLeft_ == 0) state_ = State::ground;
      return;
    case State::string:
    case State::stringEscape:
      takeString(byte);
      return;
  }
}

void KeyDecoder::takeGround(std::uint8_t byte) {
  switch (byte) {
    case 0:
      return;  // Ctrl-Space: no key of the game's
    case 10:
    case 13:
      emit(keys::returnKey);
      return;
    case 8:
    case 127:
      emit(keys::backspace);
      return;
    case esc:
      state_ = State::escape;
      return;
    default:
      break;
  }
  if (byte < 0x80) {
    emit(Key{byte, 0});
  } else {
    beginUtf8(byte, true);
  }
}

void KeyDecoder::beginUtf8(std::uint8_t lead, bool keep) {
  state_ = State::ground;
  if (lead >= 0xC2 && lead <= 0xDF) {
    utf8Length_ = 2;
    codepoint_ = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    utf8Length_ = 3;
    codepoint_ = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    utf8Length_ = 4;
    codepoint_ = lead & 0x07;
  } else {
    return;  // a stray continuation byte or no UTF-8 at all
  }
  utf8Left_ = utf8Length_ - 1;
  utf8Keep_ = keep;
  state_ = State::utf8;
}

void KeyDecoder::takeUtf8(std::uint8_t byte) {
  if ((byte & 0xC0) != 0x80) {
    // The character was cut short: it is dropped and this byte starts afresh.
    state_ = State::ground;
    take(byte);
    return;
  }
  codepoint_ = (codepoint_ << 6) | (byte & 0x3F);
  if (--utf8Left_ > 0) return;
  state_ = State::ground;
  static constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  const bool overlong = codepoint_ < smallest[utf8Length_];
  const bool surrogate = codepoint_ >= 0xD800 && codepoint_ <= 0xDFFF;
  if (!utf8Keep_ || overlong || surrogate || codepoint_ > 0x10FFFF) return;
  const std::optional<std::uint8_t> byteOfGlyph = cp437Of(codepoint_);
  if (!byteOfGlyph) return;
  // The glyphs on the codes of Return, Backspace and Escape are characters, not those keys: a
  // pasted note must not end the bet line. They are no key of the game's.
  if (*byteOfGlyph == keys::returnKey.code || *byteOfGlyph == keys::backspace.code ||
      *byteOfGlyph == keys::escape.code) {
    return;
  }
  emit(Key{*byteOfGlyph, 0});
}

void KeyDecoder::takeEscape(std::uint8_t byte) {
  length_ = 0;
  number_ = 0;
  hasNumber_ = false;
  plain_ = true;
  switch (byte) {
    case '[':
      state_ = State::csi;
      return;
    case 'O':
      state_ = State::ss3;
      return;
    case ']':  // OSC
    case 'P':  // DCS
    case 'X':  // SOS
    case '^':  // PM
    case '_':  // APC
      state_ = State::string;
      return;
    case esc:
      // Escape pressed, then a key that starts with ESC itself.
      emit(keys::escape);
      return;
    default:
      break;
  }
  if (byte >= 0x80) {
    beginUtf8(byte, false);  // Alt with a non-ASCII letter
  } else {
    state_ = State::ground;  // Alt with a key, ESC with a control: no key of the game's
  }
}

void KeyDecoder::takeLinuxFunction(std::uint8_t byte) {
  state_ = State::ground;
  if (byte >= 'A' && byte <= 'E') {
    emit(Key{0, static_cast<std::uint8_t>(scan::f1 + byte - 'A')});
  } else if (!isFinal(byte)) {
    take(byte);
  }
}

void KeyDecoder::takeString(std::uint8_t byte) {
  if (state_ == State::stringEscape) {
    // ESC backslash ends the string; any other ESC starts a new sequence.
    state_ = byte == '\\' ? State::ground : State::escape;
    if (state_ == State::escape) take(byte);
  } else if (byte == esc) {
    state_ = State::stringEscape;
  } else if (byte == bel || byte == can || byte == sub) {
    state_ = State::ground;
  }
}

void KeyDecoder::takeParameter(std::uint8_t byte) {
  if (byte >= '0' && byte <= '9') {
    hasNumber_ = true;
    // No key has so long a number: past four digits the sequence is no key, and the number
    // stops growing so that it cannot overflow.
    if (number_ > 9999) {
      plain_ = false;
    } else {
      number_ = number_ * 10 + (byte - '0');
    }
  } else {
    plain_ = false;  // ';' ':' '<' '=' '>' '?': modifiers, mouse reports, private replies
  }
}

void KeyDecoder::takeCsi(std::uint8_t byte) {
  const bool first = length_++ == 0;
  if (first && byte == '[') {
    state_ = State::linuxFunction;
  } else if (first && byte == 'M') {
    state_ = State::mouse;
    mouseLeft_ = 3;
  } else if (byte >= 0x30 && byte <= 0x3F) {
    takeParameter(byte);
  } else if (byte == '$') {
    state_ = State::ground;  // rxvt ends its shifted editing keys with '$'
  } else if (byte >= 0x20 && byte <= 0x2F) {
    plain_ = false;
  } else if (isFinal(byte)) {
    state_ = State::ground;
    if (!plain_) return;
    if (byte == '~') {
      if (hasNumber_) emitScan(tildeKey(number_));
    } else if (!hasNumber_) {
      emitScan(cursorKey(byte));
    }
  } else {
    // A byte that cannot be inside the sequence: the sequence is dropped, the byte kept.
    state_ = State::ground;
    take(byte);
  }
}

void KeyDecoder::takeSs3(std::uint8_t byte) {
  if (byte >= 0x20 && byte <= 0x3F) {
    plain_ = false;  // old xterm put modifiers here: ESC O 5 P
  } else if (isFinal(byte)) {
    state_ = State::ground;
    if (!plain_) return;
    if (byte >= 'P' && byte <= 'S') {
      emit(Key{0, static_cast<std::uint8_t>(scan::f1 + byte - 'P')});
    } else if (byte == 'M') {
      emit(keys::returnKey);  // the keypad's Enter
    } else if (byte >= 'j' && byte <= 'y') {
      // The keypad in application mode, which a program before this one may have left on:
      // its digits must still type the bet.
      emit(Key{static_cast<std::uint8_t>("*+,-./0123456789"[byte - 'j']), 0});
    } else {
      emitScan(cursorKey(byte));
    }
  } else {
    state_ = State::ground;
    take(byte);
  }
}

}  // namespace blackjack::platform
