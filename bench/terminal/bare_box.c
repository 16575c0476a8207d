/* The memory peer of the terminal benchmark: the least a C curses program keeps to show a box
 * with a line in it and wait for a key. */
#include <curses.h>
#include <locale.h>

int main(void) {
  setlocale(LC_ALL, "");
  initscr();
  cbreak();
  noecho();
  keypad(stdscr, TRUE);
  box(stdscr, 0, 0);
  mvaddstr(2, 2, "Port Address(Hex): 2C");
  refresh();
  while (getch() != 'q') {
  }
  endwin();
  return 0;
}
