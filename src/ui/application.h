#pragma once
// The Application owns the screen and the event loop: a menu bar at the top,
// a desktop in the middle and a status line at the bottom.

#include <memory>
#include <optional>
#include <vector>

#include "ui/backend.h"
#include "ui/group.h"

namespace ui {

class Desktop;
class MenuBar;
class StatusLine;

class Application : public Group {
 public:
  // The backend is the terminal or a test's memory screen.
  explicit Application(Backend& backend);
  ~Application() override;

  // Builds menu bar, desktop and status line through the init* hooks. Call
  // once after construction (virtual calls do not work in a constructor).
  void initScreen();

  static Application* instance() { return instance_; }

  Backend& backend() { return backend_; }
  ScreenBuffer& screen() { return screen_; }
  Desktop* desktop = nullptr;
  MenuBar* menuBar = nullptr;
  StatusLine* statusLine = nullptr;

  virtual MenuBar* initMenuBar(Rect r);
  virtual StatusLine* initStatusLine(Rect r);
  virtual Desktop* initDesktop(Rect r);

  // The main loop; returns when a modal end state is reached (cmQuit).
  void run();
  void getEvent(Event& event) override;
  void putEvent(const Event& event) override;
  void handleEvent(Event& event) override;
  virtual void idle();
  // The terminal went away or the program was told to end: saves what must
  // be saved (the default: nothing) and ends the event loop with every
  // modal view in it, so that run() returns and the program's main can end.
  virtual void hangup();
  // Called when nothing could be allocated for a view.
  virtual void outOfMemory() {}
  // Null or invalid views are refused (the invalid one disposed).
  View* validView(View* p);
  std::uint16_t executeDialog(View* dialog, void* data = nullptr);

  const Palette& getPalette() const override;
  void setPaletteKind(PaletteKind kind);
  PaletteKind paletteKind() const { return paletteKind_; }
  // The palettes may be changed (colour setup); entries are attributes.
  Palette& appPalette(PaletteKind kind) { return palettes_[static_cast<int>(kind)]; }

  // Paints what was invalidated and flushes the screen (only changed cells
  // reach the terminal).
  void redraw();
  // The whole screen is painted at the next redraw.
  void requestRedraw() {
    wholeScreen_ = true;
    dirty_ = true;
  }
  // The cells of a screen rectangle are painted at the next redraw.
  void invalidate(const Rect& area);
  // The cursor moved: the next redraw shows it there.
  void requestCursorUpdate() { dirty_ = true; }
  // Paints the whole screen into `into` as a redraw of everything would.
  void paintAll(ScreenBuffer& into);
  // Follows a new terminal size.
  void resizeScreen(Point size);
  // Runs something that uses the terminal itself (leaves and restores the screen).
  void suspend();
  void resume();
  void tile();
  void cascade();

  // How long getEvent waits for input once idle has run (ms); -1 waits
  // until something arrives.
  int idleTimeoutMs = -1;
  // How long the loop may sleep before idle must run again (ms, -1 for as
  // long as no event arrives): idleTimeoutMs unless overridden.
  virtual int idleWaitMs() { return idleTimeoutMs; }

 private:
  void updateCursor();
  Backend& backend_;
  ScreenBuffer screen_;
  std::optional<Event> pending_;
  PaletteKind paletteKind_ = PaletteKind::kColor;
  Palette palettes_[3];
  bool dirty_ = true;
  bool wholeScreen_ = true;
  bool idleDue_ = true;  // an event came since idle last ran
  std::vector<Rect> damage_;  // screen rectangles to paint, besides wholeScreen_
  static Application* instance_;
};

// Marks the screen for redrawing (does nothing without an application).
void requestScreenRedraw();

}  // namespace ui
