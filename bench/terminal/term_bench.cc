// Measures how many bytes the terminal backend writes for a first frame, a
// frame with one changed cell and a frame that changes nothing, by running
// it on a file as an xterm-256color terminal of 80 x 25.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "ui/terminal_backend.h"

namespace {

long long fileSize(int fd) {
  struct stat st {};
  return fstat(fd, &st) == 0 ? static_cast<long long>(st.st_size) : -1;
}

// A desktop as the shell shows it: a patterned background, a menu bar, a
// status line, two windows with frames and a dialog with a shadow.
void paintDesktop(ui::ScreenBuffer& s) {
  using ui::Cell;
  using ui::Rect;
  s.fill(Rect(0, 0, 80, 25), Cell{U'\u2591', 0x71});
  s.fill(Rect(0, 0, 80, 1), Cell{U' ', 0x70});
  s.fill(Rect(0, 24, 80, 25), Cell{U' ', 0x70});
  const char* menu = " File  Edit  TeX  Options  Window  Tools";
  for (int i = 0; menu[i] != 0; ++i) s.put(i, 0, Cell{static_cast<char32_t>(menu[i]), 0x70});
  struct Box {
    Rect r;
    std::uint8_t frame, inside;
  };
  const Box boxes[] = {{Rect(2, 2, 50, 18), 0x1F, 0x1E},
                       {Rect(30, 6, 78, 22), 0x3F, 0x30},
                       {Rect(20, 9, 60, 17), 0x7F, 0x70}};
  for (const Box& b : boxes) {
    s.fill(b.r, Cell{U' ', b.inside});
    for (int x = b.r.a.x; x < b.r.b.x; ++x) {
      s.put(x, b.r.a.y, Cell{U'\u2550', b.frame});
      s.put(x, b.r.b.y - 1, Cell{U'\u2550', b.frame});
    }
    for (int y = b.r.a.y; y < b.r.b.y; ++y) {
      s.put(b.r.a.x, y, Cell{U'\u2551', b.frame});
      s.put(b.r.b.x - 1, y, Cell{U'\u2551', b.frame});
    }
    for (int y = b.r.a.y + 2; y < b.r.b.y - 2; y += 2)
      for (int x = b.r.a.x + 2; x < b.r.b.x - 10; ++x)
        s.put(x, y, Cell{static_cast<char32_t>('a' + (x * 7 + y) % 26), b.inside});
  }
  // The dialog's shadow: two columns right, one row below.
  for (int y = 10; y < 18; ++y)
    for (int x = 60; x < 62; ++x) s.put(x, y, Cell{s.at(x, y).ch, 0x08});
  for (int x = 22; x < 62; ++x) s.put(x, 17, Cell{s.at(x, 17).ch, 0x08});
}

}  // namespace

int main() {
  char path[] = "/tmp/term_bench_XXXXXX";
  int out = mkstemp(path);
  int in = open("/dev/null", O_RDONLY);
  if (out < 0 || in < 0) {
    std::perror("term_bench");
    return 1;
  }
  unlink(path);
  long long first = 0, oneCell = 0, unchanged = 0, setup = 0;
  {
    ui::TerminalBackend terminal(in, out, "xterm-256color", {80, 25});
    if (!terminal.ok()) {
      std::fprintf(stderr, "term_bench: %s\n", terminal.error().c_str());
      return 1;
    }
    ui::ScreenBuffer screen(80, 25);
    paintDesktop(screen);
    long long mark = setup = fileSize(out);
    terminal.flush(screen);
    first = fileSize(out) - mark;
    mark = fileSize(out);
    screen.put(40, 12, ui::Cell{U'X', 0x4E});
    terminal.flush(screen);
    oneCell = fileSize(out) - mark;
    mark = fileSize(out);
    terminal.flush(screen);
    unchanged = fileSize(out) - mark;
  }
  std::printf("terminal set-up: %lld bytes\n", setup);
  std::printf("first frame 80x25: %lld bytes\n", first);
  std::printf("one changed cell: %lld bytes\n", oneCell);
  std::printf("unchanged redraw: %lld bytes\n", unchanged);
  close(out);
  close(in);
  return 0;
}
