// Measures what the framework costs per frame: the bytes the terminal
// backend writes for the demonstration desktop (first frame, a character
// typed into an input line, a redraw that changes nothing) and the time to
// compose a frame of ten overlapping windows at 200 x 60.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "ui/desktop.h"
#include "ui/headless_backend.h"
#include "ui/terminal_backend.h"
#include "uidemo/demo_app.h"
#include "uidemo/demo_dialog.h"
#include "uidemo/text_window.h"

namespace {

long long fileSize(int fd) {
  struct stat st {};
  return fstat(fd, &st) == 0 ? static_cast<long long>(st.st_size) : -1;
}

// Counts what the terminal is sent by each step.
class ByteMeter {
 public:
  explicit ByteMeter(int fd) : fd_(fd), mark_(fileSize(fd)) {}
  long long take() {
    long long now = fileSize(fd_);
    long long n = now - mark_;
    mark_ = now;
    return n;
  }

 private:
  int fd_;
  long long mark_;
};

void typeChar(uidemo::DemoApp& app, char c) {
  ui::Event e = ui::Event::keyDown(ui::keyCodeOfChar(static_cast<char32_t>(c)), static_cast<char32_t>(c));
  app.handleEvent(e);
  app.redraw();
}

// The demonstration desktop at 80 x 25 on a terminal that writes to out.
bool measureBytes(int in, int out) {
  ui::TerminalBackend terminal(in, out, "xterm-256color", {80, 25});
  if (!terminal.ok()) {
    std::fprintf(stderr, "frame_bench: %s\n", terminal.error().c_str());
    return false;
  }
  ByteMeter meter(out);
  uidemo::DemoApp app(terminal);
  app.redraw();
  long long first = meter.take();
  app.redraw();
  long long unchanged = meter.take();

  app.desktop->insert(uidemo::makeDemoDialog());  // focuses its first input line
  app.redraw();
  long long dialog = meter.take();
  typeChar(app, 'a');
  long long firstChar = meter.take();
  constexpr int kChars = 20;
  long long more = 0;
  for (int i = 0; i < kChars; ++i) {
    typeChar(app, static_cast<char>('b' + i));
    more += meter.take();
  }
  app.redraw();
  long long unchangedDialog = meter.take();

  std::printf("first full frame 80x25 (menu bar, status line, two windows): %lld bytes\n", first);
  std::printf("redraw that changes nothing: %lld bytes\n", unchanged);
  std::printf("dialog opened over the desktop: %lld bytes\n", dialog);
  std::printf("one character typed into an input line: %lld bytes (mean of the next %d: %.1f)\n",
              firstChar, kChars, static_cast<double>(more) / kChars);
  std::printf("redraw that changes nothing, dialog open: %lld bytes\n", unchangedDialog);
  return true;
}

// Ten text windows cascaded over a 200 x 60 desktop: each covers nearly
// the whole screen, the worst case for painting back to front.
void fillDesktop(uidemo::DemoApp& app) {
  for (int i = 0; i < 8; ++i) app.openTextWindow("More", uidemo::generatedText(200, i + 3));
  app.cascade();
}

template <typename Frame>
double meanMicroseconds(int frames, Frame frame) {
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) frame();
  auto elapsed = std::chrono::steady_clock::now() - start;
  return std::chrono::duration<double, std::micro>(elapsed).count() / frames;
}

void measureComposeTime(int in, int out) {
  constexpr int kFrames = 500;
  {
    ui::HeadlessBackend memory(200, 60);
    uidemo::DemoApp app(memory);
    fillDesktop(app);
    app.redraw();
    // A whole frame each time: a redraw paints only what was invalidated.
    double us = meanMicroseconds(kFrames, [&] {
      app.requestRedraw();
      app.redraw();
    });
    std::printf("compose a frame, 10 overlapping windows at 200x60: %.1f us (mean of %d)\n", us, kFrames);
    // One window's line changed: the window invalidates that row alone.
    ui::View* front = app.desktop->first();
    us = meanMicroseconds(kFrames, [&] {
      front->drawView(ui::Rect(0, 2, front->size.x, 3));
      app.redraw();
    });
    std::printf("paint one row of the front window, same desktop: %.1f us (mean of %d)\n", us, kFrames);
  }
  ui::TerminalBackend terminal(in, out, "xterm-256color", {200, 60});
  if (!terminal.ok()) return;
  uidemo::DemoApp app(terminal);
  fillDesktop(app);
  app.redraw();
  double us = meanMicroseconds(kFrames, [&] {
    app.requestRedraw();
    app.redraw();
  });
  std::printf("compose and compare with the terminal, same desktop: %.1f us (mean of %d)\n", us, kFrames);
}

}  // namespace

int main() {
  char path[] = "/tmp/frame_bench_XXXXXX";
  int out = mkstemp(path);
  int in = open("/dev/null", O_RDONLY);
  if (out < 0 || in < 0) {
    std::perror("frame_bench");
    return 1;
  }
  unlink(path);
  bool ok = measureBytes(in, out);
  if (ok) measureComposeTime(in, out);
  close(out);
  close(in);
  return ok ? 0 : 1;
}
