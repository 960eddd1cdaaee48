/*
 * Runs the screen and the event loop of a text-mode program through a Backend. getEvent is the
 * hub: it frees views queued by deferDelete, then either returns the posted event or repaints,
 * polls and idles. Changed areas are noted by invalidate, and the next redraw paints them into the
 * screen buffer and flushes it. initScreen has to come before run, since it creates the desktop,
 * status line and menu bar, though each of them may be absent.
 */
#include "ui/application.h"

#include <algorithm>

#include "ui/desktop.h"
#include "ui/menu.h"
#include "ui/status_line.h"
#include "ui/window.h"

namespace ui {

Application* Application::instance_ = nullptr;

namespace {
std::vector<View*>& Graveyard() {
  static std::vector<View*> views;
  return views;
}
}  // namespace

// Hand a view over once, as a second entry would delete it twice; null is ignored. It lives until
// the next getEvent, nested modal loops included, or the application's end.
void deferDelete(View* v) {
  if (v) Graveyard().push_back(v);
}

void flushDeferredDeletes() {
  std::vector<View*> views;
  // Swapped out first: a destructor that defers another view adds to the emptied list, not to the
  // one being walked.
  views.swap(Graveyard());
  for (View* v : views) delete v;
}

void requestScreenRedraw() {
  if (Application* app = Application::instance()) app->requestRedraw();
}

Application::Application(Backend& backend)
    : Group(Rect({0, 0}, backend.size())), backend_(backend) {
  instance_ = this;
  setProgramEnding(false);
  for (int k = 0; k < 3; ++k) palettes_[k] = defaultAppPalette(k);
  paletteKind_ = backend.paletteKind();
  screen_.resize(size.x, size.y);
  state = sfVisible | sfSelected | sfFocused | sfActive | sfExposed;
  options = 0;
}

Application::~Application() {
  flushDeferredDeletes();
  // A newer application may have taken the place already and must keep it.
  if (instance_ == this) instance_ = nullptr;
}

void Application::initScreen() {
  Rect r = getExtent();
  desktop = initDesktop(r);
  if (desktop) insert(desktop);
  statusLine = initStatusLine(r);
  if (statusLine) insert(statusLine);
  menuBar = initMenuBar(r);
  if (menuBar) insert(menuBar);
  if (desktop) setCurrent(desktop);
}

MenuBar* Application::initMenuBar(Rect r) {
  r.b.y = r.a.y + 1;
  return new MenuBar(r, nullptr);
}

StatusLine* Application::initStatusLine(Rect r) {
  r.a.y = r.b.y - 1;
  return new StatusLine(r, {});
}

// On 25 rows this leaves rows 1 to 23, between menu bar and status line.
Desktop* Application::initDesktop(Rect r) {
  r.a.y += 1;
  r.b.y -= 1;
  return new Desktop(r);
}

void Application::run() {
  state |= sfModal;
  execute();
  state &= ~sfModal;
}

// One event waits at a time: a later one replaces an earlier one not yet
// fetched, so of two commands posted while one event is handled the later
// decides (closing a dialog that refocuses an editor, then the command
// that chose the dialog's result).
void Application::putEvent(const Event& event) { pending_ = event; }

void Application::getEvent(Event& event) {
  flushDeferredDeletes();
  if (pending_) {
    event = *pending_;
    pending_.reset();
  } else {
    if (dirty_) redraw();
    // Once idle has run after the last event, the loop sleeps until input
    // comes or idle must run again; before, it only looks.
    if (backend_.poll(event, idleDue_ ? 0 : idleWaitMs())) {
      idleDue_ = true;
    } else {
      event.clear();
      // hangup sets programEnding, which keeps the next empty poll from calling it again.
      if (backend_.hangupRequested() && !programEnding()) hangup();
      idle();
      idleDue_ = false;
    }
  }
  if (event.what == evResize) {
    resizeScreen(backend_.size());
    event.clear();
  }
  // The status line sees keys and clicks on it first, even during modal dialogs.
  if (statusLine) {
    if (event.what == evKeyDown ||
        (event.what == evMouseDown && statusLine->containsMouse(event)))
      statusLine->handleEvent(event);
  }
}

void Application::hangup() { setProgramEnding(true); }

void Application::idle() {
  if (statusLine) statusLine->update();
  if (View::commandSetChanged) {
    // Reset before the broadcast, so that a change made by a receiver waits for the next idle
    // instead of being lost.
    View::commandSetChanged = false;
    message(this, evBroadcast, cmCommandSetChanged, nullptr);
    requestRedraw();
  }
}

void Application::handleEvent(Event& event) {
  if (event.what == evKeyDown) {
    char c = charOfAltCode(event.key.keyCode);
    // Alt-3 gives '3' and sends window number 3. With a desktop the key is used up even when no
    // window answers; Alt-0 goes on to the views.
    if (c >= '1' && c <= '9') {
      if (desktop && message(desktop, evBroadcast, cmSelectWindowNum,
                             reinterpret_cast<void*>(static_cast<std::intptr_t>(c - '0'))))
        clearEvent(event);
      else if (desktop)
        clearEvent(event);
      return;
    }
  }
  // The views come first: one that handles a command and clears the event keeps it from the switch
  // below.
  Group::handleEvent(event);
  if (event.what == evCommand) {
    switch (event.message.command) {
      case cmQuit:
        endModal(cmQuit);
        clearEvent(event);
        break;
      case cmTile:
        tile();
        clearEvent(event);
        break;
      case cmCascade:
        cascade();
        clearEvent(event);
        break;
      default:
        break;
    }
  }
}

// Takes over p: a view that fails valid is deleted, so the caller must go on with the result, not
// with p.
View* Application::validView(View* p) {
  if (!p) {
    outOfMemory();
    return nullptr;
  }
  if (!p->valid(cmValid)) {
    delete p;
    return nullptr;
  }
  return p;
}

// Takes over dialog and deletes it in the end. data is written back unless the answer is cmCancel,
// so a cancelled dialog leaves it as it was.
std::uint16_t Application::executeDialog(View* dialog, void* data) {
  if (!validView(dialog)) return cmCancel;
  if (data) dialog->setData(data);
  std::uint16_t c = (desktop ? static_cast<Group*>(desktop) : static_cast<Group*>(this))->execView(dialog);
  if (c != cmCancel && data) dialog->getData(data);
  delete dialog;
  return c;
}

const Palette& Application::getPalette() const {
  return palettes_[static_cast<int>(paletteKind_)];
}

void Application::setPaletteKind(PaletteKind kind) {
  paletteKind_ = kind;
  requestRedraw();
}

namespace {

// More rectangles than this and the whole screen is painted.
constexpr std::size_t kMostDamage = 32;
// Painting that invalidates more (a view that sets another's values while
// it draws) is painted in the same redraw, this many rounds at most.
constexpr int kMostPaintRounds = 4;

bool Covers(const Rect& outer, const Rect& inner) {
  return outer.a.x <= inner.a.x && outer.a.y <= inner.a.y && outer.b.x >= inner.b.x && outer.b.y >= inner.b.y;
}

}  // namespace

// An empty area still sets dirty_, so the cursor is updated and the buffer flushed. Areas inside
// one another are merged into the larger; a 33rd separate one brings a full repaint.
void Application::invalidate(const Rect& area) {
  dirty_ = true;
  if (wholeScreen_ || area.empty()) return;
  for (const Rect& r : damage_)
    if (Covers(r, area)) return;
  std::erase_if(damage_, [&](const Rect& r) { return Covers(area, r); });
  damage_.push_back(area);
  if (damage_.size() > kMostDamage) wholeScreen_ = true;
}

void Application::redraw() {
  const Rect all(0, 0, screen_.width(), screen_.height());
  for (int round = 0; round < kMostPaintRounds && (wholeScreen_ || !damage_.empty()); ++round) {
    std::vector<Rect> areas;
    if (wholeScreen_)
      areas.push_back(all);
    else
      areas.swap(damage_);
    wholeScreen_ = false;
    damage_.clear();
    for (Rect r : areas) {
      r.intersect(all);
      if (r.empty()) continue;
      screen_.fill(r, Cell{U' ', 0x07});
      paint(screen_, r);
    }
  }
  // What is still noted after four rounds is dropped, so views that keep invalidating each other
  // can't hold up the loop.
  wholeScreen_ = false;
  damage_.clear();
  updateCursor();
  backend_.flush(screen_);
  dirty_ = false;
}

// Leaves damage_ uncleared and flushes nothing, so a redraw that was due stays due.
void Application::paintAll(ScreenBuffer& into) {
  into.resize(screen_.width(), screen_.height());
  const Rect all(0, 0, into.width(), into.height());
  into.fill(all, Cell{U' ', 0x07});
  paint(into, all);
}

// Follows current down to the innermost view; each early return after that leaves the cursor
// hidden.
void Application::updateCursor() {
  View* v = this;
  while (auto* g = dynamic_cast<Group*>(v)) {
    if (!g->current) break;
    v = g->current;
  }
  screen_.cursorShape = CursorShape::kHidden;
  if (v == this || !(v->state & sfCursorVis) || !v->exposed()) return;
  Point p = v->makeGlobal(v->cursor);
  Rect clip = v->getClipRect();
  if (!clip.contains(v->cursor)) return;
  // Hidden when a view in front of the focus chain covers the spot.
  for (View* c = v; c->owner; c = c->owner) {
    for (View* f = c->prevView(); f; f = f->prevView()) {
      if (!(f->state & sfVisible)) continue;
      Point g = f->makeGlobal({0, 0});
      if (Rect(g, g + f->size).contains(p)) return;
    }
  }
  screen_.cursor = p;
  screen_.cursorShape = (v->state & sfCursorIns) ? CursorShape::kBlock : CursorShape::kUnderline;
}

void Application::resizeScreen(Point newSize) {
  if (newSize.x <= 0 || newSize.y <= 0) return;
  screen_.resize(newSize.x, newSize.y);
  changeBounds(Rect({0, 0}, newSize));
  backend_.invalidate();
  requestRedraw();
}

void Application::suspend() { backend_.suspend(); }

void Application::resume() {
  backend_.resume();
  backend_.invalidate();
  Point s = backend_.size();
  // The terminal may have been resized while suspended.
  if (s != size) resizeScreen(s);
  requestRedraw();
}

void Application::tile() {
  if (desktop) desktop->tile(desktop->getExtent());
}

void Application::cascade() {
  if (desktop) desktop->cascade(desktop->getExtent());
}

}  // namespace ui
