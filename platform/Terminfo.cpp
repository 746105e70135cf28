#include "platform/Terminfo.h"

#include <limits.h>

#include <cstdlib>
#include <functional>

#include "platform/ParameterArithmetic.h"
#include "platform/PlainCapability.h"

// The terminfo header defines a macro for every capability name (bell, lines, columns, ...),
// each reading the loaded description's own table: it comes last, and below those words name
// nothing else.
#include <term.h>

namespace blackjack::platform {

namespace {

// Terminals that need padding delays are long gone: "$<5>" and the like are dropped.
std::string withoutPadding(const char* cap) {
  std::string out;
  for (const char* p = cap; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* close = p + 2;
      while (*close != '\0' && *close != '>')
        ++close;
      if (*close == '>') {
        p = close;
        continue;
      }
    }
    out += *p;
  }
  return out;
}

// A string capability of the description loaded, as its macro reads it from the table (what
// tigetstr would find by its name, without the table of names tigetstr builds at its first
// call): empty where the terminal lacks it or its description cancels it.
std::string capability(const char* cap) {
  if (cap == nullptr || cap == reinterpret_cast<const char*>(-1)) return {};
  return withoutPadding(cap);
}

std::string withParameters(const std::string& cap, int first, int second = 0) {
  if (cap.empty()) return {};
  if (const std::optional<std::string> worked = withParameterArithmetic(cap, first, second))
    return withoutPadding(worked->c_str());
  const char* text = tiparm(cap.c_str(), first, second);
  return text == nullptr ? std::string{} : withoutPadding(text);
}

// What `cap` gives for its parameters: written by the game where its form is plain, else
// worked out by terminfo's interpreter.
std::function<std::string(int, int)> parameterised(const std::string& cap) {
  if (const std::optional<PlainCapability> form = PlainCapability::of(cap))
    return [form = *form](int first, int second) { return form.with(first, second); };
  return [cap](int first, int second) { return withParameters(cap, first, second); };
}

// The PC numbers its colours blue, green, red; ANSI red, green, blue.
constexpr int ansiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The bright ANSI colours (8..15) as xterm shows them by default, as 0xRRGGBB: on a
// direct-colour terminal a colour number is red, green and blue, and the number 15 would be a
// blue next to black.
constexpr int xtermBright[8] = {0x7f7f7f, 0xff0000, 0x00ff00, 0xffff00,
                                0x5c5cff, 0xff00ff, 0x00ffff, 0xffffff};
// More colours than a palette holds: the description's colours are red, green and blue (its
// first eight numbers still name the palette's, as in xterm-direct).
constexpr int paletteLimit = 256;

std::string unknownType(const std::string& term) {
  // A name that long is quoted by its start, so that the line fits on one row of a terminal.
  constexpr std::size_t shown = 24;
  const std::string name = term.size() <= NAME_MAX ? term : term.substr(0, shown) + "...";
  return "terminal type '" + name + "' is not known to terminfo";
}

// The codes of the description just loaded.
TerminalCodes loadedCodes() {
  TerminalCodes codes;
  codes.resetAttributes = capability(exit_attribute_mode);
  codes.boldOn = capability(enter_bold_mode);
  codes.blinkOn = capability(enter_blink_mode);
  codes.reverseOn = capability(enter_reverse_mode);
  codes.cursorHidden = capability(cursor_invisible);
  codes.cursorShown = capability(cursor_normal);
  codes.clearAll = capability(clear_screen);
  codes.bellRing = capability(bell);
  const std::string setaf = capability(set_a_foreground);
  const std::string setab = capability(set_a_background);
  // The table's numbers are short: a count past them (a direct-colour terminal's 16,777,216)
  // reads as the largest, and only then is the whole number asked for by its name.
  const int count = max_colors < SHRT_MAX ? max_colors : tigetnum("colors");
  // A user who sets NO_COLOR (to anything but nothing) is shown the table as on a terminal
  // without colours: the light background in reverse video, bright text in bold.
  const char* noColour = std::getenv("NO_COLOR");
  const bool coloursRefused = noColour != nullptr && noColour[0] != '\0';
  codes.colorCount = coloursRefused || setaf.empty() || setab.empty() || count < 8 ? 0 : count;
  if (codes.colorCount > 0) {
    const bool sixteen = codes.colorCount >= 16;
    const bool direct = codes.colorCount > paletteLimit;
    for (int pc = 0; pc < 16; ++pc) {
      const int ansi = ansiOfPc[pc % 8];
      const bool bright = sixteen && pc >= 8;
      codes.foreground[pc] = withParameters(setaf, !bright  ? ansi
                                                   : direct ? xtermBright[ansi]
                                                            : ansi + 8);
    }
    for (int pc = 0; pc < 8; ++pc)
      codes.background[pc] = withParameters(setab, ansiOfPc[pc]);
  }
  codes.moveTo = [cup = parameterised(capability(cursor_address))](int row, int col) {
    return cup(row - 1, col - 1);
  };

  codes.backColourErase = back_color_erase > 0;
  codes.eraseToLineEnd = capability(clr_eol);
  codes.carriageReturn = capability(carriage_return);
  codes.lineDown = capability(cursor_down);
  codes.right = capability(cursor_right);
  codes.left = capability(cursor_left);
  if (const std::string ech = capability(erase_chars); !ech.empty())
    codes.eraseChars = [made = parameterised(ech)](int n) { return made(n, 0); };
  if (const std::string hpa = capability(column_address); !hpa.empty())
    codes.toColumn = [made = parameterised(hpa)](int col) { return made(col - 1, 0); };
  if (const std::string vpa = capability(row_address); !vpa.empty())
    codes.toRow = [made = parameterised(vpa)](int row) { return made(row - 1, 0); };
  if (const std::string cuf = capability(parm_right_cursor); !cuf.empty())
    codes.rightBy = [made = parameterised(cuf)](int n) { return made(n, 0); };
  if (const std::string cub = capability(parm_left_cursor); !cub.empty())
    codes.leftBy = [made = parameterised(cub)](int n) { return made(n, 0); };
  // rep names the character it repeats; the game writes the glyph itself (it may take
  // several bytes) and keeps only what follows it, where the terminal's rep has that form.
  const std::string rep = capability(repeat_char);
  if (withParameters(rep, 'x', 3).starts_with('x') && withParameters(rep, 'x', 3).size() > 1)
    codes.repeatLast = [rep](int n) { return withParameters(rep, 'x', n + 1).substr(1); };
  return codes;
}

}  // namespace

std::variant<TerminalCodes, std::string> loadTerminfo(const std::string& term, int fd) {
  if (cur_term != nullptr) del_curterm(cur_term);
  // Each description is a file named after its type: a longer name than a file's can be is no
  // type at all (ncurses would answer it as if the whole database were missing).
  if (term.size() > NAME_MAX) return unknownType(term);
  int status = 0;
  if (setupterm(term.c_str(), fd, &status) != 0) {
    if (status == -1) return "the terminfo database cannot be found";
    return unknownType(term);
  }
  if (capability(cursor_address).empty())
    return "terminal type '" + term + "' cannot place the cursor";
  return loadedCodes();
}

}  // namespace blackjack::platform
