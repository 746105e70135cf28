// The game's first table drawn by ncurses, cell for cell (glyph, colours, attributes) as read
// back from the game itself, the cursor where the game leaves it: the same screen through the
// library most terminal programs use, to set the game's start, memory and bytes against.
// `reference_table FILE`: FILE holds a line "rows cols cursor-row cursor-col", then one line
// per cell "codepoint fg bg bold blink reverse" (colours as terminal indices, -1 the default).

#include <curses.h>

#include <clocale>
#include <cstdio>
#include <cwchar>
#include <map>
#include <utility>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  std::FILE* file = std::fopen(argv[1], "r");
  if (file == nullptr) return 2;
  int rows = 0;
  int cols = 0;
  int cursorRow = 0;
  int cursorCol = 0;
  if (std::fscanf(file, "%d %d %d %d", &rows, &cols, &cursorRow, &cursorCol) != 4) return 2;
  std::setlocale(LC_ALL, "");
  initscr();
  raw();
  noecho();
  start_color();
  use_default_colors();
  std::map<std::pair<int, int>, short> pairs;
  for (int row = 0; row < rows; ++row) {
    for (int col = 0; col < cols; ++col) {
      unsigned long code = 0;
      int fg = -1;
      int bg = -1;
      int bold = 0;
      int blink = 0;
      int reverse = 0;
      if (std::fscanf(file, "%lu %d %d %d %d %d", &code, &fg, &bg, &bold, &blink, &reverse) != 6)
        break;
      auto [at, added] = pairs.try_emplace({fg, bg}, static_cast<short>(pairs.size() + 1));
      if (added) init_pair(at->second, static_cast<short>(fg), static_cast<short>(bg));
      attr_t attrs = (bold ? A_BOLD : 0) | (blink ? A_BLINK : 0) | (reverse ? A_REVERSE : 0);
      const wchar_t text[2] = {static_cast<wchar_t>(code), L'\0'};
      cchar_t cell;
      setcchar(&cell, text, attrs, at->second, nullptr);
      // The last cell of the screen is written without moving past it (no scroll).
      mvadd_wch(row, col, &cell);
    }
  }
  std::fclose(file);
  move(cursorRow - 1, cursorCol - 1);
  refresh();
  getch();
  endwin();
  return 0;
}
