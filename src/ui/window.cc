/*
 * Implements a framed window and the frame view that draws its border, icons and title. The frame
 * turns mouse presses into work for its window: close and zoom are posted as commands carrying the
 * window, while moving and growing run dragView directly. Window::handleEvent carries out those
 * commands, offers keyboard resizing in a loop of its own, and moves the focus on Tab. Selecting a
 * window makes it active and enables the commands its flags allow; losing the selection undoes
 * both. The title, number, flags, palette and zoom rectangle are stored after the group's record.
 */
#include "ui/window.h"

#include <algorithm>
#include <climits>

#include "ui/application.h"
#include "ui/char_width.h"
#include "ui/scroll_bar.h"

namespace ui {

namespace {

// Three blocks of eight consecutive indexes into the palettes of the window's owners, chosen by
// Window::getPalette and resolved by View::getColor.
const Palette kBlueWindow{8, 9, 10, 11, 12, 13, 14, 15};
const Palette kCyanWindow{16, 17, 18, 19, 20, 21, 22, 23};
const Palette kGrayWindow{24, 25, 26, 27, 28, 29, 30, 31};

struct FrameChars {
  char32_t tl, tr, bl, br, h, v;
};
constexpr FrameChars kSingle{U'┌', U'┐', U'└', U'┘', U'─', U'│'};
constexpr FrameChars kDouble{U'╔', U'╗', U'╚', U'╝', U'═', U'║'};

constexpr int kCloseIconX = 2;  // "[■]" at columns 2-4

}  // namespace

// ---------------------------------------------------------------- Frame

Frame::Frame(const Rect& bounds) : View(bounds) {
  growMode = gfGrowHiX | gfGrowHiY;
  eventMask |= evBroadcast;
}

// Null when the owner is not a Window; the frame then draws a bare border and ignores the mouse.
Window* Frame::window() const { return dynamic_cast<Window*>(owner); }

void Frame::setState(std::uint16_t aState, bool enable) {
  View::setState(aState, enable);
  if (aState & (sfActive | sfDragging)) drawView();
}

void Frame::draw(DrawContext& dc) {
  Window* w = window();
  bool active = state & sfActive;
  bool dragging = state & sfDragging;
  Attr frameAttr = getColor(active && !dragging ? 2 : 1);
  Attr iconAttr = getColor(active && !dragging ? 3 : 1);
  const FrameChars& f = (active && !dragging) ? kDouble : kSingle;
  int wd = size.x, ht = size.y;
  if (wd <= 0 || ht <= 0) return;
  // The interior too: a window is opaque where its subviews leave gaps.
  dc.fill(Rect(1, 1, wd - 1, ht - 1), U' ', frameAttr);
  dc.fill(Rect(1, 0, wd - 1, 1), f.h, frameAttr);
  dc.fill(Rect(1, ht - 1, wd - 1, ht), f.h, frameAttr);
  dc.fill(Rect(0, 1, 1, ht - 1), f.v, frameAttr);
  dc.fill(Rect(wd - 1, 1, wd, ht - 1), f.v, frameAttr);
  dc.put(0, 0, f.tl, frameAttr);
  dc.put(wd - 1, 0, f.tr, frameAttr);
  dc.put(0, ht - 1, f.bl, frameAttr);
  dc.put(wd - 1, ht - 1, f.br, frameAttr);
  if (!w) return;

  // right and left bound the free part of the top row. For an active window 40 wide with all icons
  // and a number, right goes 38, 34, 32 and left is 6, so room is 26 and the title gets 24 cells,
  // two being kept for the spaces around it. A title 10 wide then starts at column 14.
  int right = wd - 2;  // room for the title ends before the right icons
  if (active && !dragging) {
    if (w->flags & wfClose) dc.text(kCloseIconX, 0, std::u32string_view(U"[■]"), iconAttr);
    if (w->flags & wfZoom) {
      Point min, max;
      w->sizeLimits(min, max);
      bool zoomed = w->size == max;
      dc.text(wd - 5, 0, std::u32string_view(zoomed ? U"[↕]" : U"[↑]"), iconAttr);
      right = wd - 6;
    }
    if (w->flags & wfGrow) {
      dc.put(wd - 2, ht - 1, U'─', iconAttr);
      dc.put(wd - 1, ht - 1, U'┘', iconAttr);
    }
  }
  int left = (w->flags & wfClose) ? kCloseIconX + 4 : 2;
  if (w->number > 0 && w->number < 10) {
    std::string num = std::to_string(w->number);
    dc.text(right - 1, 0, num, frameAttr);
    right -= 2;
  }
  int room = right - left;
  if (room > 2) {
    std::string t = w->getTitle(room - 2);
    int tw = textWidth(t);
    if (tw > room - 2) tw = room - 2;
    if (tw > 0) {
      int x = left + (room - tw - 2) / 2;
      dc.put(x, 0, U' ', frameAttr);
      dc.text(x + 1, 0, t, frameAttr, tw);
      dc.put(x + 1 + tw, 0, U' ', frameAttr);
    }
  }
}

void Frame::handleEvent(Event& event) {
  View::handleEvent(event);
  Window* w = window();
  if (!w || event.what != evMouseDown) return;
  Point m = makeLocal(event.mouse.where);
  if (m.y == 0) {
    if ((w->flags & wfClose) && (state & sfActive) && m.x >= kCloseIconX && m.x <= kCloseIconX + 2) {
      // Waits for the release and closes only if it falls within the frame's rectangle, so
      // dragging out of it cancels the click.
      while (mouseEvent(event, evMouseMove | evMouseAuto)) {}
      if (getExtent().contains(makeLocal(event.mouse.where)))
        putEvent(Event::command(cmClose, 0, w));
      clearEvent(event);
      return;
    }
    // A double click works anywhere on the top row, a single one only on the three columns where
    // draw puts the icon: 35 to 37 at width 40.
    if ((w->flags & wfZoom) && (state & sfActive) &&
        (event.mouse.doubleClick || (m.x >= size.x - 5 && m.x <= size.x - 3))) {
      putEvent(Event::command(cmZoom, 0, w));
      clearEvent(event);
      return;
    }
    if (w->flags & wfMove) {
      Rect limits = w->owner ? w->owner->getExtent() : getExtent();
      Point min, max;
      w->sizeLimits(min, max);
      w->dragView(event, dmDragMove | w->dragMode, limits, min, max);
      clearEvent(event);
    }
  } else if ((w->flags & wfGrow) && (state & sfActive) && m.x >= size.x - 2 && m.y >= size.y - 1) {
    // The grow corner is the last two cells of the bottom row, the same two that draw marks.
    Rect limits = w->owner ? w->owner->getExtent() : getExtent();
    Point min, max;
    w->sizeLimits(min, max);
    w->dragView(event, dmDragGrow | w->dragMode, limits, min, max);
    clearEvent(event);
  }
}

// ---------------------------------------------------------------- Window

Window::Window(const Rect& bounds, std::string aTitle, int aNumber)
    : Group(bounds), zoomRect(bounds), number(aNumber), title(std::move(aTitle)) {
  state |= sfShadow;
  options |= ofSelectable | ofTopSelect;
  growMode = gfGrowAll | gfGrowRel;
  frame = new Frame(getExtent());
  insert(frame);
}

std::string Window::getTitle(int maxSize) {
  if (title.find('/') != std::string::npos) return PathTail(title, maxSize);
  return LeadingCells(title, maxSize);
}

// valid may refuse. Deletion is deferred because close is reached from the window's own
// handleEvent, which still has to return through this object. A window without an owner stays as
// it is.
void Window::close() {
  if (!valid(cmClose)) return;
  if (owner) {
    Group* o = owner;
    o->remove(this);
    deferDelete(this);
  }
}

// Being zoomed is not stored but read from the size. A 40x10 window at (5,3) in an 80x23 owner
// saves its bounds and fills the owner; the next call finds the maximum size and goes back to
// (5,3).
void Window::zoom() {
  Point min, max;
  sizeLimits(min, max);
  if (size != max) {
    zoomRect = getBounds();
    locate(Rect({0, 0}, max));
  } else {
    locate(zoomRect);
  }
}

// Arrows move the window, or resize it with Shift when wfGrow is set. Enter keeps the result and
// Esc restores the saved bounds. Each way out must clear sfDragging, or the frame keeps its
// dragging look.
void Window::keyboardResize() {
  if (!owner) return;
  Rect saved = getBounds();
  Rect limits = owner->getExtent();
  Point min, max;
  sizeLimits(min, max);
  setState(sfDragging, true);
  for (;;) {
    Event e;
    getEvent(e);
    // Tested before the event is looked at: without it, an empty event would send the loop round
    // for ever.
    if (programEnding()) {
      setState(sfDragging, false);
      return;
    }
    // A mouse button ends the loop and keeps the bounds reached so far; the event itself is not
    // put back.
    if (e.what & evMouse && e.what != evMouseMove) break;
    if (e.what != evKeyDown) continue;
    Rect r = getBounds();
    bool grow = (e.key.shiftState & kbShift) != 0;
    int dx = 0, dy = 0;
    switch (e.key.keyCode) {
      case kbLeft: dx = -1; break;
      case kbRight: dx = 1; break;
      case kbUp: dy = -1; break;
      case kbDown: dy = 1; break;
      case kbCtrlLeft: dx = -8; break;
      case kbCtrlRight: dx = 8; break;
      case kbHome: if (!grow) { r.move(limits.a.x - r.a.x, 0); } break;
      case kbEnd: if (!grow) { r.move(limits.b.x - r.b.x, 0); } break;
      case kbPgUp: if (!grow) { r.move(0, limits.a.y - r.a.y); } break;
      case kbPgDn: if (!grow) { r.move(0, limits.b.y - r.b.y); } break;
      case kbEnter: setState(sfDragging, false); return;
      case kbEsc: locate(saved); setState(sfDragging, false); return;
      default: continue;
    }
    if (grow && (flags & wfGrow)) {
      r.b.x = r.a.x + std::clamp(r.width() + dx, min.x, max.x);
      r.b.y = r.a.y + std::clamp(r.height() + dy, min.y, max.y);
    } else if (flags & wfMove) {
      r.move(dx, dy);
      // Keep at least part of the window inside the desktop.
      if (r.b.x <= limits.a.x) r.move(limits.a.x - r.b.x + 1, 0);
      // With limits ending at 80, a left edge at 80 is pulled back to 79, so one column stays in
      // view.
      if (r.a.x >= limits.b.x) r.move(limits.b.x - r.a.x - 1, 0);
      // The top edge may not leave the limits at all, which keeps the title row within reach of
      // the mouse.
      if (r.a.y < limits.a.y) r.move(0, limits.a.y - r.a.y);
      if (r.a.y >= limits.b.y) r.move(0, limits.b.y - r.a.y - 1);
    }
    locate(r);
  }
  setState(sfDragging, false);
}

ScrollBar* Window::standardScrollBar(std::uint16_t scrollOptions) {
  Rect r = getExtent();
  // The bar lies on the border. In a 40x10 window a vertical one takes column 39, rows 1 to 8, and
  // a horizontal one row 9, columns 2 to 37, leaving the grow corner free.
  Rect b = (scrollOptions & sbVertical) ? Rect(r.b.x - 1, r.a.y + 1, r.b.x, r.b.y - 1)
                                        : Rect(r.a.x + 2, r.b.y - 1, r.b.x - 2, r.b.y);
  auto* bar = new ScrollBar(b);
  insert(bar);
  if (scrollOptions & sbHandleKeyboard) bar->options |= ofPostProcess;
  return bar;
}

void Window::handleEvent(Event& event) {
  // The group goes first; an event it cleared is now evNothing and matches no branch below.
  Group::handleEvent(event);
  if (event.what == evCommand) {
    switch (event.message.command) {
      case cmResize:
        if (flags & (wfMove | wfGrow)) {
          keyboardResize();
          clearEvent(event);
        }
        break;
      case cmClose:
        // A null infoPtr addresses whichever window receives the command; otherwise it must name
        // this one.
        if ((flags & wfClose) && (!event.message.infoPtr || event.message.infoPtr == this)) {
          clearEvent(event);
          // A modal window only ends its modal run here and is not removed.
          if (state & sfModal)
            endModal(cmCancel);
          else
            close();
        }
        break;
      case cmZoom:
        if ((flags & wfZoom) && (!event.message.infoPtr || event.message.infoPtr == this)) {
          zoom();
          clearEvent(event);
        }
        break;
      default:
        break;
    }
  } else if (event.what == evKeyDown) {
    if (event.key.keyCode == kbTab || event.key.keyCode == kbShiftTab) {
      focusNext(event.key.keyCode == kbTab);
      clearEvent(event);
    }
  } else if (event.what == evBroadcast && event.message.command == cmSelectWindowNum) {
    // The pointer carries the window number itself, not an address.
    if (reinterpret_cast<std::intptr_t>(event.message.infoPtr) == number && (options & ofSelectable)) {
      select();
      clearEvent(event);
    }
  }
}

void Window::setState(std::uint16_t aState, bool enable) {
  // A window is active while it is its owner's selected view: inserted
  // behind another one, or hidden, it stays inactive.
  if ((aState & sfActive) && enable && !(state & sfSelected)) {
    aState &= ~sfActive;
    if (aState == 0) return;
  }
  Group::setState(aState, enable);
  if (aState & sfSelected) {
    // Must follow Group::setState: the check at the top lets sfActive through only once sfSelected
    // is set.
    setState(sfActive, enable);
    // The same set is enabled on selection and disabled on losing it. When the selection passes
    // between windows, the old one must therefore be deselected first, or it would disable the
    // commands the new one has just enabled.
    CommandSet windowCommands;
    windowCommands.enable(cmNext);
    windowCommands.enable(cmPrev);
    if (flags & (wfGrow | wfMove)) windowCommands.enable(cmResize);
    if (flags & wfClose) windowCommands.enable(cmClose);
    if (flags & wfZoom) windowCommands.enable(cmZoom);
    if (enable)
      enableCommands(windowCommands);
    else
      disableCommands(windowCommands);
  }
}

void Window::sizeLimits(Point& min, Point& max) {
  View::sizeLimits(min, max);
  min = kMinWinSize;
}

const Palette& Window::getPalette() const {
  switch (palette) {
    case WindowPalette::kCyan: return kCyanWindow;
    case WindowPalette::kGray: return kGrayWindow;
    default: return kBlueWindow;
  }
}

void Window::write(ObjectWriter& out) const {
  Group::write(out);
  out.writeU8(flags);
  out.writeI16(static_cast<std::int16_t>(number));
  writeRect(out, zoomRect);
  out.writeU8(static_cast<std::uint8_t>(palette));
  out.writeString(title);
}

bool Window::read(ObjectReader& in) {
  if (!Group::read(in)) return false;
  flags = in.readU8();
  number = in.readI16();
  // A bad rectangle is remembered rather than returned at once, so the remaining fields are still
  // read and judged together at the end.
  const bool zoomSound = readRect(in, zoomRect);
  const std::uint8_t kind = in.readU8();
  title = in.readString();
  palette = static_cast<WindowPalette>(kind);
  // Unknown flag bits refuse the record. The palette check relies on kGray being the highest
  // value, so a palette added after it must raise that bound.
  constexpr std::uint8_t kKnownFlags = wfMove | wfGrow | wfClose | wfZoom;
  return zoomSound && number >= 0 && !(flags & ~kKnownFlags) && kind <= static_cast<std::uint8_t>(WindowPalette::kGray);
}

void Window::writeSubviewRefs(ObjectWriter& out) const {
  Group::writeSubviewRefs(out);
  // The frame is stored as a reference to a subview, after the group's own references;
  // readSubviewRefs must keep that order.
  out.writePeerRef(frame);
}

// Also forgets the frame the constructor made, which the group record
// replaced.
void Window::readSubviewRefs(ObjectReader& in) {
  Group::readSubviewRefs(in);
  in.readPeerRef(&frame);
}

}  // namespace ui
