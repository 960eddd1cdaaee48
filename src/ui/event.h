#pragma once
// Events: what the terminal delivers (keys, mouse) and what views send to
// each other (commands, broadcasts).

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "ui/geometry.h"
#include "ui/keys.h"

namespace ui {

class View;

enum EventType : std::uint16_t {
  evNothing = 0x0000,
  evMouseDown = 0x0001,
  evMouseUp = 0x0002,
  evMouseMove = 0x0004,
  evMouseAuto = 0x0008,
  evKeyDown = 0x0010,
  // The mouse wheel turned one notch over a view (MouseEvent::wheel says
  // which way). Delivered to the view under the pointer whatever its
  // eventMask; a view that does not scroll leaves it alone.
  evMouseWheel = 0x0020,
  // Text the user pasted into the terminal (Event::text), to be inserted as
  // it stands rather than typed key by key. Delivered to the focused view
  // like a key, whatever its eventMask.
  evPaste = 0x0040,
  evCommand = 0x0100,
  evBroadcast = 0x0200,
  // Delivered by a backend when the terminal changed its size; the
  // application answers it itself and never routes it to views.
  evResize = 0x0400,

  evMouse = 0x000F,
  evKeyboard = 0x0010,
  evMessage = 0xFF00,
};

// Lines a view scrolls by for one notch of the mouse wheel.
inline constexpr int kWheelLines = 3;

enum MouseButtons : std::uint8_t {
  mbLeftButton = 0x01,
  mbRightButton = 0x02,
};

struct MouseEvent {
  Point where;                  // screen coordinates
  std::uint8_t buttons = 0;     // MouseButtons held (or just released, for evMouseUp: 0)
  bool doubleClick = false;
  std::uint8_t shiftState = 0;  // ShiftState bits
  int wheel = 0;                // evMouseWheel: -1 away from the user (up), +1 towards (down)
};

struct KeyEvent {
  KeyCode keyCode = 0;          // scan code high byte, character low byte
  char32_t ch = 0;              // the Unicode character typed, or 0
  std::uint8_t shiftState = 0;  // ShiftState bits
  // The character byte of the key code.
  char charCode() const { return static_cast<char>(keyCode & 0xFF); }
  std::uint8_t scanCode() const { return static_cast<std::uint8_t>(keyCode >> 8); }
};

struct MessageEvent {
  std::uint16_t command = 0;
  void* infoPtr = nullptr;      // a pointer, when the command passes one
  long infoLong = 0;            // a number, when the command passes one
};

struct Event {
  std::uint16_t what = evNothing;
  MouseEvent mouse;
  KeyEvent key;
  MessageEvent message;
  // evPaste: the pasted bytes, line ends as LF.
  std::shared_ptr<const std::string> text;

  void clear() { what = evNothing; }

  static Event keyDown(KeyCode code, char32_t ch = 0, std::uint8_t shift = 0) {
    Event e;
    e.what = evKeyDown;
    e.key = {code, ch, shift};
    return e;
  }
  static Event command(std::uint16_t cmd, long info = 0, void* ptr = nullptr) {
    Event e;
    e.what = evCommand;
    e.message = {cmd, ptr, info};
    return e;
  }
  static Event broadcast(std::uint16_t cmd, void* ptr = nullptr, long info = 0) {
    Event e;
    e.what = evBroadcast;
    e.message = {cmd, ptr, info};
    return e;
  }
  static Event paste(std::string bytes) {
    Event e;
    e.what = evPaste;
    e.text = std::make_shared<const std::string>(std::move(bytes));
    return e;
  }
  static Event wheelEvent(Point where, int direction, std::uint8_t buttons) {
    Event e;
    e.what = evMouseWheel;
    e.mouse = {where, buttons, false, 0, direction};
    return e;
  }
  static Event mouseEvent(std::uint16_t what, Point where, std::uint8_t buttons,
                          bool dbl = false) {
    Event e;
    e.what = what;
    e.mouse = {where, buttons, dbl, 0, 0};
    return e;
  }
};

}  // namespace ui
