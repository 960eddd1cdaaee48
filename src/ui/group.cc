/*
 * Keeps the owned subviews in one vector, back to front, and builds painting, event routing, focus
 * and modal execution as walks over it. Painting and storing start at the back, while mouse
 * routing and the search for a new focus start at the front. insert, remove, execView and read
 * change the focus through setCurrent, which keeps the selected and focused states in step with
 * current. A modal run is tied together by endState: endModal sets it, and execute notices it and
 * asks valid before returning it.
 */
#include "ui/group.h"

#include <algorithm>
#include <memory>

namespace ui {

namespace {
Group* currentModal = nullptr;  // the innermost group executing modally
}

Group* modalGroup() { return currentModal; }

Group::Group(const Rect& bounds) : View(bounds) {
  options |= ofSelectable;
  // dispatch in an owning group filters by this mask, so a narrower one would keep events from the
  // subviews too.
  eventMask = 0xFFFF;
}

Group::~Group() { disposeSubviews(); }

void Group::disposeSubviews() {
  current = nullptr;
  std::vector<View*> views;
  // The list is emptied and each owner cleared before the delete, so a view being destroyed no
  // longer finds itself in this group.
  views.swap(subviews_);
  for (View* v : views) {
    v->owner = nullptr;
    delete v;
  }
}

View* Group::insert(View* p) { return insertBefore(p, nullptr); }

View* Group::insertBefore(View* p, View* target) {
  if (!p) return nullptr;
  // A view that is already here only changes its place: it is not centred again, and its active
  // state and the current view stay as they are.
  bool moving = p->owner == this;
  if (moving) {
    if (p == target) return p;
    subviews_.erase(std::find(subviews_.begin(), subviews_.end(), p));
  } else {
    if (p->owner) p->owner->remove(p);
    p->owner = this;
    if (p->options & ofCenterX) p->origin.x = (size.x - p->size.x) / 2;
    if (p->options & ofCenterY) p->origin.y = (size.y - p->size.y) / 2;
  }
  // target == nullptr: in front of everything.
  auto pos = subviews_.end();
  if (target) {
    auto t = std::find(subviews_.begin(), subviews_.end(), target);
    // Later in the vector means further in front. With A, B, C and target A, p lands between A and
    // B; a target that is not in the list leaves p in front of everything.
    if (t != subviews_.end()) pos = t + 1;
  }
  subviews_.insert(pos, p);
  if (!moving) {
    if (state & sfActive) p->setState(sfActive, true);
    if ((p->options & ofSelectable) && (p->state & sfVisible) &&
        (!current || (p->options & ofTopSelect)))
      setCurrent(p);
  }
  // Only the cells the view takes show something else now.
  p->drawView();
  return p;
}

void Group::remove(View* p) {
  auto it = std::find(subviews_.begin(), subviews_.end(), p);
  if (it == subviews_.end()) return;
  // What the view leaves shows what is behind it.
  if (p->state & sfVisible) p->drawView();
  if (current == p) {
    // Hand the focus to the next selectable view in front-to-back order.
    setCurrent(firstThat([p](View* v) { return v != p && v->isSelectable(); }));
  }
  // The position is looked up again because setCurrent runs code of the views, which may have
  // changed the list and made the earlier iterator stale.
  subviews_.erase(std::find(subviews_.begin(), subviews_.end(), p));
  p->owner = nullptr;
  if (p->state & sfActive) p->setState(sfActive, false);
}

void Group::destroy(View* p) {
  if (!p) return;
  remove(p);
  delete p;
}

void Group::setCurrent(View* p, SelectMode mode) {
  // Asking for the view that is already current does nothing, not even a redraw. Otherwise the old
  // view loses its states before the new one gains them, and the focused state is passed on only
  // while the group itself has the focus.
  if (current == p) return;
  View* old = current;
  if (old) {
    if (state & sfFocused) old->setState(sfFocused, false);
    old->setState(sfSelected, false);
  }
  current = p;
  if (p) {
    p->setState(sfSelected, true);
    if (state & sfFocused) p->setState(sfFocused, true);
  }
  if (mode == SelectMode::kNormal) drawView();
}

bool Group::focusNext(bool forwards) {
  if (subviews_.empty()) return false;
  int n = static_cast<int>(subviews_.size());
  int start = -1;
  if (current) start = static_cast<int>(std::find(subviews_.begin(), subviews_.end(), current) - subviews_.begin());
  for (int step = 1; step <= n; ++step) {
    // Without a current view the walk starts at the first or the last subview. Otherwise it wraps
    // around: with n = 3 and start = 0, one step backwards gives ((0 - 1) % 3 + 3) % 3 = 2. The
    // n-th step returns to the current view itself, which ends the search with false.
    int i = start < 0 ? (forwards ? step - 1 : n - step)
                      : ((start + (forwards ? step : -step)) % n + n) % n;
    View* v = subviews_[i];
    if (v->isSelectable()) {
      if (v == current) return false;
      // The current view may refuse to give up the focus. It is asked only once another view has
      // been found to take it.
      if (current && !current->valid(cmReleasedFocus)) return false;
      v->select();
      return true;
    }
  }
  return false;
}

void Group::selectNext(bool forwards) { focusNext(forwards); }

View* Group::firstThat(const std::function<bool(View*)>& test) const {
  for (auto r = subviews_.rbegin(); r != subviews_.rend(); ++r)
    if (test(*r)) return *r;
  return nullptr;
}

void Group::forEach(const std::function<void(View*)>& action) const {
  // Walking a copy keeps the iteration valid when action changes the list, but action must not
  // delete a view that is still to be visited.
  std::vector<View*> copy = subviews_;
  for (View* v : copy) action(v);
}

void Group::draw(DrawContext& dc) { paintSubviews(dc.screen(), dc.clip()); }

namespace {

// More pieces than this and a view is painted whole: the views in front
// paint over what they cover.
constexpr std::size_t kMostPieces = 16;

Rect ScreenBounds(const View& v) {
  Point g = v.makeGlobal({0, 0});
  return Rect(g, g + v.size);
}

// Takes the rectangle cut away from every piece.
void Subtract(std::vector<Rect>& pieces, const Rect& cut) {
  // Each piece that meets the cut is replaced by up to four that do not overlap. Cutting
  // (2,3)-(5,6) out of (0,0)-(10,10) leaves (0,0)-(10,3), (0,6)-(10,10), (0,3)-(2,6) and
  // (5,3)-(10,6): 91 of the 100 cells.
  std::vector<Rect> rest;
  for (const Rect& p : pieces) {
    Rect common = p;
    common.intersect(cut);
    if (common.empty()) {
      rest.push_back(p);
      continue;
    }
    // Above and below the cut, then left and right of it.
    if (p.a.y < common.a.y) rest.push_back(Rect(p.a.x, p.a.y, p.b.x, common.a.y));
    if (common.b.y < p.b.y) rest.push_back(Rect(p.a.x, common.b.y, p.b.x, p.b.y));
    if (p.a.x < common.a.x) rest.push_back(Rect(p.a.x, common.a.y, common.a.x, common.b.y));
    if (common.b.x < p.b.x) rest.push_back(Rect(common.b.x, common.a.y, p.b.x, common.b.y));
  }
  pieces.swap(rest);
}

bool skipHidden = true;

}  // namespace

void setSkipHiddenCells(bool skip) { skipHidden = skip; }

// Back to front, each view painted only where no opaque view in front of
// it covers it, so that hidden cells are not painted at all.
void Group::paintSubviews(ScreenBuffer& screen, const Rect& clip) {
  std::vector<Rect> pieces;
  for (std::size_t i = 0; i < subviews_.size(); ++i) {
    View* v = subviews_[i];
    if (!(v->state & sfVisible)) continue;
    Rect area = ScreenBounds(*v);
    area.intersect(clip);
    if (!area.empty()) {
      pieces.assign(1, area);
      // Only views later in the list can hide this one. The loop ends early once nothing of the
      // view is left to paint.
      for (std::size_t j = i + 1; skipHidden && j < subviews_.size() && !pieces.empty(); ++j) {
        const View* front = subviews_[j];
        if (!(front->state & sfVisible) || !front->opaque()) continue;
        Subtract(pieces, ScreenBounds(*front));
        if (pieces.size() > kMostPieces) {
          pieces.assign(1, area);
          break;
        }
      }
      for (const Rect& piece : pieces) v->paint(screen, piece);
    }
    if (v->state & sfShadow) {
      // The shadow is two columns wide for each row of its height. With s = 1, a 20 by 10 view at
      // (10,5) shades columns 30 to 31 of rows 6 to 15, and columns 12 to 29 of row 15. Only
      // attributes change, so the characters behind stay, and views further in front are painted
      // over it afterwards.
      int s = shadowSize;
      Point g = v->makeGlobal({0, 0});
      Rect right(g.x + v->size.x, g.y + s, g.x + v->size.x + 2 * s, g.y + v->size.y + s);
      Rect bottom(g.x + 2 * s, g.y + v->size.y, g.x + v->size.x, g.y + v->size.y + s);
      for (Rect r : {right, bottom}) {
        r.intersect(clip);
        for (int y = r.a.y; y < r.b.y; ++y)
          for (int x = r.a.x; x < r.b.x; ++x) screen.setAttr(x, y, shadowAttr);
      }
    }
  }
}

bool Group::opaque() const {
  return std::any_of(subviews_.begin(), subviews_.end(), [this](const View* v) { return coveredBy(v); });
}

bool Group::coveredBy(const View* v) const {
  if (!v || !(v->state & sfVisible) || !v->opaque() || v->owner != this) return false;
  Rect r = v->getBounds();
  return r.a.x <= 0 && r.a.y <= 0 && r.b.x >= size.x && r.b.y >= size.y;
}

void Group::dispatch(View* p, Event& event) {
  if (!p || event.what == evNothing) return;
  // A disabled view still receives broadcasts, as they are not among the types held back here.
  if ((p->state & sfDisabled) && (event.what & (evMouse | evMouseWheel | evKeyboard | evPaste | evCommand)))
    return;
  // Stored views keep the masks they were saved with, so the wheel and a
  // paste pass whatever the mask says; views that do not know them ignore them.
  if (event.what & (p->eventMask | evMouseWheel | evPaste)) p->handleEvent(event);
}

void Group::handleEvent(Event& event) {
  View::handleEvent(event);
  if (event.what == evNothing) return;
  if (event.what & (evKeyboard | evPaste | evCommand)) {
    // Keys, pastes and commands go to the pre-processing views, then to the current view, then to
    // the post-processing ones. A view that clears the event ends the round, because dispatch
    // ignores evNothing. phase tells a view with several of these roles which pass it is in, and
    // returns to kFocused at the end.
    std::vector<View*> views(subviews_.rbegin(), subviews_.rend());
    phase = Phase::kPreProcess;
    for (View* v : views)
      if (v->options & ofPreProcess) dispatch(v, event);
    phase = Phase::kFocused;
    dispatch(current, event);
    phase = Phase::kPostProcess;
    for (View* v : views)
      if (v->options & ofPostProcess) dispatch(v, event);
    phase = Phase::kFocused;
  } else if (event.what & (evMouse | evMouseWheel)) {
    phase = Phase::kFocused;
    // Only the front-most visible view under the pointer is tried. If it is disabled or leaves the
    // event alone, nothing behind it gets a chance.
    View* target = firstThat([&](View* v) { return (v->state & sfVisible) && v->containsMouse(event); });
    dispatch(target, event);
  } else {
    phase = Phase::kFocused;
    std::vector<View*> views(subviews_.rbegin(), subviews_.rend());
    for (View* v : views) {
      if (event.what == evNothing) break;
      // A view destroyed by an earlier receiver is no longer in the list.
      if (std::find(subviews_.begin(), subviews_.end(), v) == subviews_.end()) continue;
      dispatch(v, event);
    }
  }
}

void Group::changeBounds(const Rect& bounds) {
  // What the group leaves shows what is behind it.
  drawView();
  Point delta = bounds.size() - size;
  // Subviews are placed relative to the group, so a pure move leaves their bounds alone; only a
  // change of size goes through calcBounds.
  if (delta == Point{0, 0}) {
    origin = bounds.a;
    drawView();
    return;
  }
  origin = bounds.a;
  size = bounds.size();
  for (View* v : subviews_) {
    Rect r;
    v->calcBounds(r, delta);
    v->changeBounds(r);
  }
  drawView();
}

void Group::setState(std::uint16_t aState, bool enable) {
  View::setState(aState, enable);
  // Active and dragging apply to the whole subtree, but focus passes down only along the chain of
  // current views. The mask keeps other bits in aState from reaching the subviews.
  if (aState & (sfActive | sfDragging))
    for (View* v : subviews_) v->setState(aState & (sfActive | sfDragging), enable);
  if ((aState & sfFocused) && current) current->setState(sfFocused, enable);
}

bool Group::valid(std::uint16_t command) {
  // Releasing the focus concerns only the current view; for other commands a single refusing
  // subview is enough to stop the command.
  if (command == cmReleasedFocus) return !current || current->valid(command);
  for (View* v : subviews_)
    if (!v->valid(command)) return false;
  return true;
}

std::uint16_t Group::getHelpCtx() {
  std::uint16_t h = current ? current->getHelpCtx() : std::uint16_t{hcNoContext};
  if (h == hcNoContext) h = View::getHelpCtx();
  return h;
}

void Group::awaken() {
  for (View* v : subviews_) v->awaken();
}

void Group::eventError(Event& event) {
  if (owner) owner->eventError(event);
}

std::uint16_t Group::execute() {
  // Modal runs can nest, so the outer group is remembered and put back when this one ends.
  Group* saved = currentModal;
  currentModal = this;
  for (;;) {
    endState = 0;
    do {
      Event e;
      getEvent(e);
      handleEvent(e);
      if (e.what != evNothing) eventError(e);
    } while (endState == 0 && !programEnding());
    if (programEnding()) {
      if (endState == 0) endState = cmCancel;
      break;
    }
    // If a subview refuses the command, the outer loop resets endState and goes on reading events.
    // When the program is ending, the break above skips this question.
    if (valid(endState)) break;
  }
  currentModal = saved;
  return endState;
}

std::uint16_t Group::execView(View* p) {
  if (!p) return cmCancel;
  std::uint16_t saveOptions = p->options;
  Group* saveOwner = p->owner;
  View* saveCurrent = current;
  CommandSet saveCommands;
  getCommands(saveCommands);
  // With ofSelectable cleared, insert does not make p current by itself, so the focus moves once,
  // in the setCurrent call below.
  p->options &= ~ofSelectable;
  p->setState(sfModal, true);
  if (!saveOwner) insert(p);
  // The modal view gets the focus even though it is not selectable now.
  setCurrent(p, SelectMode::kEnterModal);
  std::uint16_t result = p->execute();
  if (!saveOwner) remove(p);
  p->setState(sfModal, false);
  p->options = saveOptions;
  // The view that had the focus may have been removed or destroyed during the modal run, so it is
  // looked up before it is used again.
  if (saveCurrent && std::find(subviews_.begin(), subviews_.end(), saveCurrent) != subviews_.end())
    setCurrent(saveCurrent);
  setCommands(saveCommands);
  drawView();
  return result;
}

void Group::endModal(std::uint16_t command) {
  // A group that is not modal passes the command to the innermost modal one. The command must not
  // be 0, since execute takes endState 0 as still running.
  if (state & sfModal)
    endState = command;
  else if (currentModal && currentModal != this)
    currentModal->endModal(command);
  else
    View::endModal(command);
}

std::size_t Group::dataSize() {
  std::size_t n = 0;
  for (View* v : subviews_) n += v->dataSize();
  return n;
}

void Group::getData(void* rec) {
  auto* p = static_cast<unsigned char*>(rec);
  for (View* v : subviews_) {
    // The subviews' records lie end to end, back to front. With sizes 2, 0 and 4 they start at
    // offsets 0, 2 and 2, and dataSize returns 6; setData walks the same way.
    v->getData(p);
    p += v->dataSize();
  }
}

void Group::setData(const void* rec) {
  auto* p = static_cast<const unsigned char*>(rec);
  for (View* v : subviews_) {
    v->setData(p);
    p += v->dataSize();
  }
}

// --- object streams ---

void Group::write(ObjectWriter& out) const {
  writeView(out);
  if (subviews_.size() > 0xFFFF) out.fail(StreamStatus::kBadData);
  out.writeU16(static_cast<std::uint16_t>(subviews_.size()));
  // read expects this same order: the count, the subviews, then the references to them, with the
  // last two inside the object group.
  out.beginGroup(std::vector<const Streamable*>(subviews_.begin(), subviews_.end()));
  for (const View* v : subviews_) out.writeObject(v);
  writeSubviewRefs(out);
  out.endGroup();
}

bool Group::read(ObjectReader& in) {
  if (!readView(in)) return false;
  disposeSubviews();
  const std::uint16_t count = in.readU16();
  // Held here, not inserted, until the references into them are resolved:
  // a failure frees them all and no pointer into them survives.
  std::vector<std::unique_ptr<View>> stored;
  in.beginGroup();
  while (in.ok() && stored.size() < count) {
    std::unique_ptr<View> v = in.readObjectAs<View>();
    if (!v) {
      in.fail(StreamStatus::kBadData);  // a group holds no null views
      break;
    }
    stored.push_back(std::move(v));
  }
  readSubviewRefs(in);
  if (!in.endGroup()) return false;
  // current already points at the stored view but has not been selected. Clearing it first lets
  // insert work as usual and keeps setCurrent from returning early, which would leave that view
  // without sfSelected. A null reference ends with no current view, even if insert chose one.
  View* wanted = current;
  current = nullptr;
  for (std::unique_ptr<View>& v : stored) insert(v.release());
  setCurrent(wanted);
  return true;
}

void Group::writeSubviewRefs(ObjectWriter& out) const { out.writePeerRef(current); }

// current is only a slot until endGroup fills it: read finds it there.
void Group::readSubviewRefs(ObjectReader& in) { in.readPeerRef(&current); }

}  // namespace ui
