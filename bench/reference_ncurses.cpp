// The least a full-screen ncurses program does: take the screen, clear it, write one
// character, wait for a key, give the screen back. The benchmarks measure the game's start-up
// and memory against it.

#include <curses.h>

int main() {
  initscr();
  clear();
  addch('x');
  refresh();
  getch();
  endwin();
  return 0;
}
