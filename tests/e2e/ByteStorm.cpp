#include "ByteStorm.h"

namespace blackjack::e2e {

namespace {

const std::string kEsc = "\x1b";

}  // namespace

std::string ByteStorm::printable(int length) {
  std::string out;
  for (int i = 0; i < length; ++i)
    out += static_cast<char>(0x20 + upTo(0x7e - 0x20));
  return out;
}

std::string ByteStorm::noKey() {
  switch (upTo(9)) {
    case 0: {  // CSI with a private marker or several parameters, and any final byte
      std::string out = kEsc + "[" + oneOf("<=>?;");
      for (int i = upTo(8); i > 0; --i)
        out += oneOf("0123456789;:");
      if (upTo(2) == 0) out += oneOf(" !\"#%&'()*+,-./");  // an intermediate ('$' ends rxvt's keys)
      return out + static_cast<char>(0x40 + upTo(0x7e - 0x40));
    }
    case 1:  // a number no key has
      return kEsc + "[" + std::to_string(25 + upTo(9000)) + "~";
    case 2:  // OSC, ended by BEL or by ST
      return kEsc + "]" + std::to_string(upTo(120)) + ";" + printable(upTo(60)) +
             (upTo(1) == 0 ? "\x07" : kEsc + "\\");
    case 3:  // DCS, SOS, PM, APC
      return kEsc + oneOf("PX^_") + printable(upTo(60)) + kEsc + "\\";
    case 4: {  // an X10 mouse report: three raw bytes, any of them
      std::string out = kEsc + "[M";
      for (int i = 0; i < 3; ++i)
        out += static_cast<char>(32 + upTo(223));
      return out;
    }
    case 5:  // an SGR mouse report
      return kEsc + "[<" + std::to_string(upTo(64)) + ";" + std::to_string(1 + upTo(300)) + ";" +
             std::to_string(1 + upTo(300)) + oneOf("Mm");
    case 6:  // the paste markers with nothing pasted between them
      return kEsc + "[200~" + kEsc + "[201~";
    case 7:  // focus in and out
      return kEsc + "[" + oneOf("IO");
    case 8:  // a modified cursor or function key
      return kEsc + "[1;" + std::to_string(2 + upTo(14)) + oneOf("ABCDHFPQRS");
    default: {
      // A character with no glyph in the code page, or whose glyph sits on the code of Return,
      // Backspace or Escape: ♪ ◘ ←.
      const char* const characters[] = {"€", "🂡", "♪", "◘", "←"};
      return characters[upTo(4)];
    }
  }
}

std::string ByteStorm::keyWithoutCharacter() {
  switch (upTo(3)) {
    case 0:
      return kEsc + "[" + oneOf("ABCDHF");
    case 1:
      return kEsc + "O" + oneOf("ABCDHFPQRS");
    case 2:
      return kEsc + "[" + std::to_string(1 + upTo(23)) + "~";
    default:
      return kEsc + "[[" + oneOf("ABCDE");
  }
}

std::string ByteStorm::sequencesOfNoKey(int count) {
  std::string out;
  for (int i = 0; i < count; ++i)
    out += noKey();
  return out;
}

std::string ByteStorm::sequencesAround(const std::string& text, int count) {
  std::string out;
  std::size_t typed = 0;
  for (int i = 0; i < count; ++i) {
    out += upTo(2) == 0 ? keyWithoutCharacter() : noKey();
    if (typed < text.size() && upTo(count / int(text.size() + 1)) == 0) {
      const std::string character(1, text[typed++]);
      out += upTo(1) == 0 ? character : kEsc + "[200~" + character + kEsc + "[201~";
    }
  }
  return out + text.substr(typed);
}

std::string ByteStorm::randomBytes(int count, const std::string& excluded) {
  std::string out;
  while (int(out.size()) < count) {
    const char byte = static_cast<char>(upTo(255));
    if (excluded.find(byte) != std::string::npos) continue;
    if (byte == 'O' && !out.empty() && out.back() == '\x1b') continue;
    out += byte;
  }
  return out;
}

}  // namespace blackjack::e2e
