// The baseline for the terminal benchmark: the least a curses program can do to show what
// Kestrin shows for the same keys. A label and an address field; typed characters and
// Backspace edit the field, Enter adds "In 0x<field>, 0xff" and "OK" to a log below.
#include <curses.h>

#include <clocale>
#include <string>

int main() {
  std::setlocale(LC_ALL, "");
  initscr();
  cbreak();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  set_escdelay(25);
  mvaddstr(2, 2, "Port Address(Hex):");
  std::string field = "2C";
  int log = 5;
  for (;;) {
    mvprintw(2, 22, "%-6s", field.c_str());
    move(2, 22 + static_cast<int>(field.size()));
    refresh();
    int key = getch();
    if (key == 'q' || key == ERR) break;
    if (key == KEY_BACKSPACE || key == 127 || key == 8) {
      if (!field.empty()) field.pop_back();
    } else if (key == '\r' || key == '\n' || key == KEY_ENTER) {
      mvprintw(log++, 2, "In 0x%lx, 0xff", std::stoul(field.empty() ? "0" : field, nullptr, 16));
      mvaddstr(log++, 2, "OK");
      if (log >= LINES - 1) log = 5;
    } else if (key >= 0x20 && key < 0x7f && field.size() < 6) {
      field += static_cast<char>(key);
    }
  }
  endwin();
  return 0;
}
