#pragma once
// A backend in memory, for tests: a screen of a chosen size and events that
// the test queues.

#include <deque>
#include <string>
#include <string_view>

#include "ui/backend.h"

namespace ui {

// A HeadlessBackend shows nothing and reads no terminal. poll() hands out the
// queued events in order and then reports that nothing arrived; flush()
// keeps a copy of the buffer so that tests can look at what would be shown.
class HeadlessBackend : public Backend {
 public:
  explicit HeadlessBackend(int width = 80, int height = 25);

  Point size() const override { return size_; }
  PaletteKind paletteKind() const override { return paletteKind_; }
  void setPaletteKind(PaletteKind kind) { paletteKind_ = kind; }

  void flush(const ScreenBuffer& screen) override;
  void invalidate() override { ++invalidateCount_; }
  bool poll(Event& ev, int timeoutMs) override;

  void setDoubleClickTicks(int ticks) override { doubleClickTicks_ = ticks; }
  void setMouseReverse(bool reverse) override { mouseReverse_ = reverse; }
  int doubleClickTicks() const { return doubleClickTicks_; }
  bool mouseReverse() const { return mouseReverse_; }

  void suspend() override { ++suspendCount_; }
  void resume() override { ++resumeCount_; }
  void showUserScreen(std::string_view prompt = {}) override {
    ++userScreenCount_;
    userScreenPrompt_ = std::string(prompt);
  }
  void beep() override { ++beepCount_; }

  // Changes the size and queues the evResize event a terminal would send.
  void resize(int width, int height);

  // Queues an event as it is.
  void push(const Event& ev) { queue_.push_back(ev); }
  // Queues a key; the event's character is the code's printable byte.
  void pushKey(KeyCode code, std::uint8_t shiftState = 0);
  // Queues one key per character of the UTF-8 text (CR or LF is Enter,
  // TAB is Tab), as typing it would.
  void pushText(std::string_view utf8);
  void pushMouse(std::uint16_t what, Point where, std::uint8_t buttons = mbLeftButton,
                 bool doubleClick = false);
  // A press and a release at one place.
  void pushClick(Point where, std::uint8_t buttons = mbLeftButton, bool doubleClick = false);

  bool queueEmpty() const { return queue_.empty(); }
  std::size_t queued() const { return queue_.size(); }

  // The buffer as of the last flush (empty before the first).
  const ScreenBuffer& lastFlushed() const { return shown_; }
  int flushCount() const { return flushCount_; }
  int invalidateCount() const { return invalidateCount_; }
  int pollCount() const { return pollCount_; }
  int suspendCount() const { return suspendCount_; }
  int resumeCount() const { return resumeCount_; }
  int userScreenCount() const { return userScreenCount_; }
  // The prompt of the last user screen shown.
  const std::string& userScreenPrompt() const { return userScreenPrompt_; }
  int beepCount() const { return beepCount_; }

 private:
  Point size_;
  PaletteKind paletteKind_ = PaletteKind::kColor;
  std::deque<Event> queue_;
  ScreenBuffer shown_;
  int flushCount_ = 0;
  int invalidateCount_ = 0;
  int pollCount_ = 0;
  int suspendCount_ = 0;
  int resumeCount_ = 0;
  int userScreenCount_ = 0;
  std::string userScreenPrompt_;
  int beepCount_ = 0;
  int doubleClickTicks_ = 8;
  bool mouseReverse_ = false;
};

}  // namespace ui
