#pragma once
// A backend connects the framework to a screen and an input source: the
// terminal (ncursesw) for the real program, or memory for tests.

#include <memory>
#include <string_view>

#include "ui/event.h"
#include "ui/screen.h"

namespace ui {

enum class PaletteKind : std::uint8_t { kColor = 0, kBlackWhite = 1, kMonochrome = 2 };

class Backend {
 public:
  virtual ~Backend() = default;

  // The terminal's size in cells.
  virtual Point size() const = 0;
  virtual PaletteKind paletteKind() const { return PaletteKind::kColor; }

  // Shows the buffer: only cells that changed since the last flush are sent.
  virtual void flush(const ScreenBuffer& screen) = 0;
  // Forgets what is on the terminal, so that the next flush sends everything.
  virtual void invalidate() {}

  // Waits at most timeoutMs (0 = do not wait, negative = until something
  // arrives) for input and returns the next
  // event in ev. Returns false when nothing arrived. A terminal resize is
  // reported as an evResize event; a held mouse button repeats as evMouseAuto.
  virtual bool poll(Event& ev, int timeoutMs) = 0;

  // Mouse settings: double clicks within this many 55 ms ticks; swapped buttons.
  virtual void setDoubleClickTicks(int /*ticks*/) {}
  virtual void setMouseReverse(bool /*reverse*/) {}
  virtual bool mousePresent() const { return true; }

  // Leaves full-screen mode (the terminal's normal screen, cooked mode) so
  // that another program can use the terminal, and comes back.
  virtual void suspend() {}
  virtual void resume() {}
  // Shows the normal screen (what programs printed) until a key is pressed;
  // a prompt, when given, is written below what is there, to say so.
  virtual void showUserScreen(std::string_view prompt = {}) { (void)prompt; }

  virtual void beep() {}

  // The terminal went away or the program was told to end (SIGHUP,
  // SIGTERM): the application should save what it must and end.
  virtual bool hangupRequested() const { return false; }
};

}  // namespace ui
