/*
 * Stands in for a terminal in memory: what the program shows is copied and counted, and its input
 * comes from a queue that the test fills. The push methods and resize() append at the back and
 * poll() takes from the front, so events arrive in the order queued. poll() ignores its timeout
 * and returns false at once when the queue is empty.
 */
#include "ui/headless_backend.h"

#include <algorithm>

namespace ui {

HeadlessBackend::HeadlessBackend(int width, int height)
    : size_{std::max(width, 0), std::max(height, 0)} {}

void HeadlessBackend::flush(const ScreenBuffer& screen) {
  shown_ = screen;
  ++flushCount_;
}

bool HeadlessBackend::poll(Event& ev, int) {
  ++pollCount_;
  if (queue_.empty()) return false;
  ev = queue_.front();
  queue_.pop_front();
  return true;
}

void HeadlessBackend::resize(int width, int height) {
  size_ = {std::max(width, 0), std::max(height, 0)};
  Event ev;
  ev.what = evResize;
  queue_.push_back(ev);
}

void HeadlessBackend::pushKey(KeyCode code, std::uint8_t shiftState) {
  queue_.push_back(Event::keyDown(code, charOfKeyCode(code), shiftState));
}

void HeadlessBackend::pushText(std::string_view utf8) {
  for (char32_t c : decodeUtf8(std::string(utf8))) {
    if (c == U'\r' || c == U'\n')
      pushKey(kbEnter);
    else if (c == U'\t')
      pushKey(kbTab);
    else
      queue_.push_back(Event::keyDown(keyCodeOfChar(c), c >= 0x20 && c != 0x7F ? c : 0, 0));
  }
}

void HeadlessBackend::pushMouse(std::uint16_t what, Point where, std::uint8_t buttons,
                                bool doubleClick) {
  queue_.push_back(Event::mouseEvent(what, where, buttons, doubleClick));
}

void HeadlessBackend::pushClick(Point where, std::uint8_t buttons, bool doubleClick) {
  pushMouse(evMouseDown, where, buttons, doubleClick);
  pushMouse(evMouseUp, where, 0);
}

}  // namespace ui
