/*
 * Implements the base behaviour of a view: placement inside an owner, repaint requests, state
 * changes, event handling, the command set, colour lookup and the stored record. Changes to bounds
 * or state do not draw at once; they reach Invalidate, which turns a local rectangle into screen
 * cells for the application, and paint later calls draw with a context cut to its clip. Events are
 * fetched through the owner chain, and clearEvent marks one as handled, which message relies on to
 * name the handler. Positions are relative to the owner, so global geometry and colour lookup walk
 * the owner pointers.
 */
#include "ui/view.h"

#include <algorithm>
#include <climits>

#include "ui/application.h"
#include "ui/group.h"

namespace ui {

namespace {

// These five commands act on a window, so they start disabled; Window::setState enables the ones a
// window supports while it is selected.
CommandSet InitialCommands() {
  CommandSet s;
  s.enableAll();
  for (Command c : {cmZoom, cmClose, cmResize, cmNext, cmPrev}) s.disable(c);
  return s;
}

// Built on first use, so a static initializer elsewhere may already ask for a command.
CommandSet& CurCommandSet() {
  static CommandSet set = InitialCommands();
  return set;
}

const Palette& EmptyPalette() {
  static const Palette p;
  return p;
}

}  // namespace

bool View::commandSetChanged = false;

namespace {
bool endingProgram = false;
}

void setProgramEnding(bool ending) { endingProgram = ending; }
bool programEnding() { return endingProgram; }
int View::shadowSize = 1;
Attr View::shadowAttr = 0x08;

View::View(const Rect& bounds) : origin(bounds.a), size(bounds.size()) {}

View::~View() = default;

Rect View::getBounds() const { return Rect(origin, origin + size); }
Rect View::getExtent() const { return Rect(0, 0, size.x, size.y); }

// The owner's clip is in the owner's coordinates, the same as these bounds, so the two are
// intersected before shifting to local. With origin x 5, width 10 and an owner clip ending at 12,
// columns 5..15 become 5..12 and the result is 0..7.
Rect View::getClipRect() const {
  Rect clip = getBounds();
  if (owner) clip.intersect(owner->getClipRect());
  clip.move(-origin.x, -origin.y);
  return clip;
}

void View::changeBounds(const Rect& bounds) {
  // What the view leaves shows what is behind it.
  drawView();
  origin = bounds.a;
  size = bounds.size();
  drawView();
}

void View::sizeLimits(Point& min, Point& max) {
  min = {0, 0};
  if (owner)
    max = owner->size;
  else
    max = {INT_MAX, INT_MAX};
}

// Keeps the top left corner and clamps only the size. The inner std::max keeps clamp's bounds in
// order when the owner is smaller than the minimum: with minimum 16 and maximum 10 the width
// becomes 16. changeBounds runs only for a real change.
void View::locate(Rect bounds) {
  Point min, max;
  sizeLimits(min, max);
  bounds.b.x = bounds.a.x + std::clamp(bounds.width(), min.x, std::max(min.x, max.x));
  bounds.b.y = bounds.a.y + std::clamp(bounds.height(), min.y, std::max(min.y, max.y));
  if (bounds != getBounds()) changeBounds(bounds);
}

// Only computes the new bounds; the caller applies them. The owner must already have its new size,
// since the old one is derived as size minus delta. With gfGrowRel an edge at 20 in an owner
// growing from 80 to 100 moves to 20 * 100 / 80 = 25; without it the edge moves by the full 20.
void View::calcBounds(Rect& bounds, Point delta) {
  bounds = getBounds();
  if (growMode & gfGrowRel && owner) {
    // Keep the proportions against the owner's old size.
    Point oldSize = owner->size - delta;
    auto scale = [](int v, int oldS, int newS) { return oldS > 0 ? v * newS / oldS : v; };
    if (growMode & gfGrowLoX) bounds.a.x = scale(bounds.a.x, oldSize.x, owner->size.x);
    if (growMode & gfGrowHiX) bounds.b.x = scale(bounds.b.x, oldSize.x, owner->size.x);
    if (growMode & gfGrowLoY) bounds.a.y = scale(bounds.a.y, oldSize.y, owner->size.y);
    if (growMode & gfGrowHiY) bounds.b.y = scale(bounds.b.y, oldSize.y, owner->size.y);
  } else {
    if (growMode & gfGrowLoX) bounds.a.x += delta.x;
    if (growMode & gfGrowHiX) bounds.b.x += delta.x;
    if (growMode & gfGrowLoY) bounds.a.y += delta.y;
    if (growMode & gfGrowHiY) bounds.b.y += delta.y;
  }
  Point min, max;
  sizeLimits(min, max);
  bounds.b.x = bounds.a.x + std::clamp(bounds.width(), min.x, std::max(min.x, max.x));
  bounds.b.y = bounds.a.y + std::clamp(bounds.height(), min.y, std::max(min.y, max.y));
}

void View::growTo(int x, int y) { locate(Rect(origin.x, origin.y, origin.x + x, origin.y + y)); }
void View::moveTo(int x, int y) { locate(Rect(x, y, x + size.x, y + size.y)); }

Point View::makeGlobal(Point p) const {
  for (const View* v = this; v; v = v->owner) p += v->origin;
  return p;
}

Point View::makeLocal(Point p) const {
  for (const View* v = this; v; v = v->owner) p -= v->origin;
  return p;
}

bool View::containsMouse(const Event& e) const {
  return getExtent().contains(makeLocal(e.mouse.where));
}

void View::draw(DrawContext& dc) { dc.fill(getExtent(), U' ', getColor(1)); }

namespace {

// The screen cells that the local rectangle `part` of v takes, clipped by
// v's owners, or nothing when an owner is hidden. Whether v itself is
// visible does not matter (a view that hides leaves its cells to repaint).
// False when v is not on the application's screen.
bool ScreenArea(const View& v, Rect part, Rect& area) {
  part.move(v.origin.x, v.origin.y);
  const View* child = &v;
  for (const Group* g = v.owner; g; child = g, g = g->owner) {
    if (!(g->state & sfVisible)) {
      area = Rect();
      return true;
    }
    // At this point part is in g's coordinates; the move then takes it to those of g's owner. A
    // part at columns 70..90 in an 80 wide group at x 5 is cut to 70..80 and becomes 75..85.
    part.intersect(g->getExtent());
    part.move(g->origin.x, g->origin.y);
  }
  area = part;
  // After the walk child is the outermost view, which must be the application itself.
  return child == Application::instance();
}

void Invalidate(const View& v, const Rect& part) {
  Application* app = Application::instance();
  if (!app) return;
  Rect area;
  if (!ScreenArea(v, part, area)) {
    // A view outside the application's tree: a whole redraw does no harm.
    if (&v != app) return;
    app->requestRedraw();
    return;
  }
  app->invalidate(area);
}

// The view's extent with the shadow the owner draws for it.
Rect WithShadow(const View& v) {
  Rect r = v.getExtent();
  if (v.state & sfShadow) {
    r.b.x += 2 * View::shadowSize;
    r.b.y += View::shadowSize;
  }
  return r;
}

}  // namespace

void View::drawView() { Invalidate(*this, WithShadow(*this)); }

void View::drawView(const Rect& part) { Invalidate(*this, part); }

// The clip is in screen coordinates, like r; the context gets the view's screen position so that
// draw can work in local ones.
void View::paint(ScreenBuffer& screen, const Rect& clip) {
  if (!(state & sfVisible)) return;
  Point g = makeGlobal({0, 0});
  Rect r(g, g + size);
  r.intersect(clip);
  if (r.empty()) return;
  DrawContext dc(screen, g, r);
  draw(dc);
}

bool View::exposed() const {
  for (const View* v = this; v; v = v->owner)
    if (!(v->state & sfVisible)) return false;
  return true;
}

void View::setState(std::uint16_t aState, bool enable) {
  if (enable)
    state |= aState;
  else
    state &= ~aState;
  if (!owner) return;
  if (aState & sfVisible) {
    // Needed when hiding too: the cells given up must be repainted, and ScreenArea ignores the
    // view's own visible bit.
    Invalidate(*this, WithShadow(*this));
    if (options & ofSelectable) {
      if (enable && !owner->current) owner->setCurrent(this);
      // A hidden view must not stay current. If selectNext finds no other candidate, current is
      // still this view and the next line clears it.
      if (!enable && owner->current == this) owner->selectNext(true);
      if (!enable && owner->current == this) owner->setCurrent(nullptr);
    }
  }
  if (aState & (sfCursorVis | sfCursorIns | sfShadow | sfActive | sfSelected | sfDisabled)) drawView();
  if (aState & sfFocused) {
    drawView();
    message(owner, evBroadcast, enable ? cmReceivedFocus : cmReleasedFocus, this);
  }
}

void View::show() {
  if (!(state & sfVisible)) setState(sfVisible, true);
}

void View::hide() {
  if (state & sfVisible) setState(sfVisible, false);
}

void View::select() {
  if (!(options & ofSelectable)) return;
  if (options & ofTopSelect) makeFirst();
  if (owner) owner->setCurrent(this);
}

// Owners are selected first, from the outermost inwards, and this view last.
void View::focus() {
  if (owner) owner->focus();
  select();
}

void View::makeFirst() {
  if (!owner) return;
  putInFrontOf(nullptr);
}

void View::putInFrontOf(View* target) { if (owner) owner->insertBefore(this, target); }

std::uint16_t View::getHelpCtx() {
  if (state & sfDragging) return hcDragging;
  return helpCtx;
}

// The cursor is not drawn into cells: the screen only shows it elsewhere.
void View::setCursor(int x, int y) {
  if (cursor == Point{x, y}) return;
  cursor = {x, y};
  if (Application* app = Application::instance()) app->requestCursorUpdate();
}
void View::showCursor() { setState(sfCursorVis, true); }
void View::hideCursor() { setState(sfCursorVis, false); }
void View::normalCursor() { setState(sfCursorIns, false); }
void View::blockCursor() { setState(sfCursorIns, true); }

// The click that selects a view is used up by that, unless ofFirstClick lets it through to act as
// well.
void View::handleEvent(Event& event) {
  if (event.what == evMouseDown && !(state & (sfSelected | sfDisabled)) && (options & ofSelectable)) {
    select();
    if (!(options & ofFirstClick)) clearEvent(event);
  }
}

void View::clearEvent(Event& event) {
  event.what = evNothing;
  event.message.infoPtr = this;
}

void View::getEvent(Event& event) {
  if (owner)
    owner->getEvent(event);
  else
    event.clear();
}

void View::putEvent(const Event& event) {
  if (owner) owner->putEvent(event);
}

bool View::eventAvail() {
  Event e;
  getEvent(e);
  if (e.what != evNothing) putEvent(e);
  return e.what != evNothing;
}

// Drops other events while waiting. The programEnding test is what ends the loop when no mouse-up
// will come, and the result is then false as at a release.
bool View::mouseEvent(Event& event, std::uint16_t mask) {
  do {
    getEvent(event);
  } while (!(event.what & (mask | evMouseUp)) && !programEnding());
  return event.what != evMouseUp && !programEnding();
}

std::uint16_t View::execute() { return cmCancel; }

void View::endModal(std::uint16_t command) {
  for (Group* g = owner; g; g = g->owner) {
    if (g->state & sfModal) {
      g->endModal(command);
      return;
    }
  }
}

bool View::valid(std::uint16_t) { return true; }

void View::dragView(Event& event, std::uint8_t mode, Rect limits, Point minSize, Point maxSize) {
  setState(sfDragging, true);
  // The size is clamped first because the position limits depend on it. With limits 0..80 and
  // width 20, x may run from -19 to 79, leaving one column inside; dmLimitLoX and dmLimitHiX
  // together narrow that to 0..60.
  auto moveGrow = [&](Point p, Point s) {
    s.x = std::clamp(s.x, minSize.x, std::max(minSize.x, maxSize.x));
    s.y = std::clamp(s.y, minSize.y, std::max(minSize.y, maxSize.y));
    p.x = std::min(std::max(p.x, limits.a.x - s.x + 1), limits.b.x - 1);
    p.y = std::min(std::max(p.y, limits.a.y - s.y + 1), limits.b.y - 1);
    if (mode & dmLimitLoX) p.x = std::max(p.x, limits.a.x);
    if (mode & dmLimitLoY) p.y = std::max(p.y, limits.a.y);
    if (mode & dmLimitHiX) p.x = std::min(p.x, limits.b.x - s.x);
    if (mode & dmLimitHiY) p.y = std::min(p.y, limits.b.y - s.y);
    Rect r(p, p + s);
    locate(r);
  };
  if (event.what == evMouseDown) {
    if (mode & dmDragMove) {
      // The offset from mouse to origin is taken in the owner's coordinates, as the view's own
      // move with it. Origin (10,5) pressed at (15,5) gives (-5,0), so a mouse at (20,8) puts the
      // origin at (15,8). Moving needs an owner.
      Point p = origin - owner->makeLocal(event.mouse.where);
      while (mouseEvent(event, evMouseMove)) {
        Point m = owner->makeLocal(event.mouse.where);
        moveGrow(m + p, size);
      }
    } else {
      // Keeps the pressed cell's distance from the size: size (20,10) pressed at (19,9) gives
      // (1,1), and a mouse at local (24,11) then asks for (25,12).
      Point p = size - makeLocal(event.mouse.where);
      while (mouseEvent(event, evMouseMove)) {
        Point m = makeLocal(event.mouse.where);
        moveGrow(origin, m + p);
      }
    }
  }
  setState(sfDragging, false);
}

bool View::commandEnabled(Command c) { return CurCommandSet().has(c); }

void View::enableCommand(Command c) {
  if (!CurCommandSet().has(c)) commandSetChanged = true;
  CurCommandSet().enable(c);
}

void View::disableCommand(Command c) {
  if (CurCommandSet().has(c)) commandSetChanged = true;
  CurCommandSet().disable(c);
}

// Compared as a whole, so enabling commands that are already enabled does not raise the changed
// flag.
void View::enableCommands(const CommandSet& s) {
  CommandSet before = CurCommandSet();
  CurCommandSet().enable(s);
  if (!(before == CurCommandSet())) commandSetChanged = true;
}

void View::disableCommands(const CommandSet& s) {
  CommandSet before = CurCommandSet();
  CurCommandSet().disable(s);
  if (!(before == CurCommandSet())) commandSetChanged = true;
}

void View::getCommands(CommandSet& s) { s = CurCommandSet(); }

void View::setCommands(const CommandSet& s) {
  if (!(s == CurCommandSet())) commandSetChanged = true;
  CurCommandSet() = s;
}

std::size_t View::dataSize() { return 0; }
void View::getData(void*) {}
void View::setData(const void*) {}

const Palette& View::getPalette() const { return EmptyPalette(); }

// Each non-empty palette on the way up translates the index for the next owner; views without one
// are skipped. Index 1 in such a view inside a blue window becomes 8, which is then looked up in
// the palettes above the window. Indexes count from 1, and a zero entry or one out of range gives
// kErrorAttr.
Attr View::getColor(int index) const {
  int color = index;
  for (const View* v = this; v; v = v->owner) {
    const Palette& p = v->getPalette();
    if (p.empty()) continue;
    if (color <= 0 || color > p.size()) return kErrorAttr;
    color = p[color];
    if (color == 0) return kErrorAttr;
  }
  return static_cast<Attr>(color);
}

std::uint16_t View::getColorPair(int lo, int hi) const {
  return static_cast<std::uint16_t>(getColor(lo) | (getColor(hi) << 8));
}

Group* View::topGroup() {
  Group* g = owner;
  while (g && g->owner) g = g->owner;
  return g;
}

// The owner's list runs from back to front, so the view behind is the element before this one.
View* View::nextView() const {
  if (!owner) return nullptr;
  const auto& v = owner->subviews();
  auto it = std::find(v.begin(), v.end(), this);
  if (it == v.end() || it == v.begin()) return nullptr;
  return *(it - 1);
}

View* View::prevView() const {
  if (!owner) return nullptr;
  const auto& v = owner->subviews();
  auto it = std::find(v.begin(), v.end(), this);
  if (it == v.end() || it + 1 == v.end()) return nullptr;
  return *(it + 1);
}

// The event starts with the caller's infoPtr; clearEvent replaces it with the handling view, so it
// is read as a view only once the event is marked handled.
View* message(View* receiver, std::uint16_t what, std::uint16_t command, void* infoPtr) {
  if (!receiver) return nullptr;
  Event e;
  e.what = what;
  e.message.command = command;
  e.message.infoPtr = infoPtr;
  receiver->handleEvent(e);
  if (e.what == evNothing) return static_cast<View*>(e.message.infoPtr);
  return nullptr;
}

// --- object streams ---

void View::write(ObjectWriter& out) const { writeView(out); }

bool View::read(ObjectReader& in) { return readView(in); }

// The field order is the format and must match readView.
void View::writeView(ObjectWriter& out) const {
  writePoint(out, origin);
  writePoint(out, size);
  writePoint(out, cursor);
  out.writeU8(growMode);
  out.writeU8(dragMode);
  out.writeU16(helpCtx);
  out.writeU16(state & kStoredStates);
  out.writeU16(options);
  out.writeU16(eventMask);
}

// Origin and cursor may be negative, a size may not. The state is masked again here, so a record
// cannot bring in bits such as sfModal or sfFocused. After a false result the view may be partly
// filled.
bool View::readView(ObjectReader& in) {
  if (!readPoint(in, origin, -kMaxStoredExtent) || !readPoint(in, size, 0) ||
      !readPoint(in, cursor, -kMaxStoredExtent))
    return false;
  growMode = in.readU8();
  dragMode = in.readU8();
  helpCtx = in.readU16();
  state = in.readU16() & kStoredStates;
  options = in.readU16();
  eventMask = in.readU16();
  return true;
}

}  // namespace ui
