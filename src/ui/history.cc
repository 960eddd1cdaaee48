/*
 * Keeps earlier inputs in one process-wide block and offers them in a modal list beside an input
 * line. Opening the list first records the line's current text, then runs a window whose viewer
 * reads the block newest first; Enter or a double click ends it with cmOK, and the focused entry
 * goes back into the line. Text is also recorded when the line releases the focus or a
 * cmRecordHistory broadcast arrives. Short entries are packed in a byte array, longer ones held in
 * a list, and an index runs through the array before the list.
 */
#include "ui/history.h"

#include <algorithm>
#include <cstring>

#include "ui/group.h"
#include "ui/input_line.h"
#include "ui/scroll_bar.h"

namespace ui {

namespace {
// arrow, sides
const Palette kHistoryPalette{22, 23};
// frame passive, frame active, icons, scroll page, scroll controls, text, selected
const Palette kHistoryWindowPalette{19, 19, 21, 24, 25, 19, 20};
const Palette kHistoryViewerPalette{6, 6, 7, 6, 6};
}  // namespace

HistoryBlock& historyBlock() {
  static HistoryBlock block;
  return block;
}

void HistoryBlock::clear() {
  data_.fill(0);
  used_ = 0;
  long_.clear();
}

// The offset must be the start of a record. Later records slide down over it: with records of 5
// and 7 bytes, removing at 0 moves 7 bytes and leaves used_ at 7. The freed tail is zeroed so that
// identifier 0 still follows the last record.
void HistoryBlock::removeAt(std::size_t offset) {
  std::size_t len = 2 + data_[offset + 1];
  std::memmove(&data_[offset], &data_[offset + len], used_ - offset - len);
  used_ -= len;
  std::fill(data_.begin() + used_, data_.end(), 0);
}

void HistoryBlock::add(std::uint8_t id, const std::string& text) {
  // Identifier 0 ends the records in the stored block; a record of it
  // would lose every record after it there.
  if (text.empty() || id == 0) return;
  // Cut, a name would offer another file: a longer one is not recorded.
  if (text.size() > kMaxEntry) return;
  // A length byte ends at 255, so a text of 256 bytes goes to long_. There too an equal entry
  // moves to the end, and a 17th pushes out the oldest, whatever its identifier.
  if (text.size() > kMaxRawEntry) {
    std::erase_if(long_, [&](const LongEntry& e) { return e.id == id && e.text == text; });
    if (long_.size() >= kLongEntries) long_.erase(long_.begin());
    long_.push_back({id, text});
    return;
  }
  const std::string& t = text;
  // One copy of an entry per identifier: the new one goes to the end.
  for (std::size_t off = 0; off < used_;) {
    std::size_t len = data_[off + 1];
    if (data_[off] == id && len == t.size() && std::memcmp(&data_[off + 2], t.data(), len) == 0) {
      removeAt(off);
      continue;
    }
    off += 2 + len;
  }
  // Two header bytes plus the text. With used_ at 2000 and a text of 60 bytes, 2062 exceeds 2048,
  // so records leave from the front, whatever their identifier, until used_ is at most 1986.
  std::size_t need = 2 + t.size();
  while (used_ + need > kSize && used_ > 0) removeAt(0);
  data_[used_] = id;
  data_[used_ + 1] = static_cast<std::uint8_t>(t.size());
  std::memcpy(&data_[used_ + 2], t.data(), t.size());
  used_ += need;
}

int HistoryBlock::rawCount(std::uint8_t id) const {
  int n = 0;
  for (std::size_t off = 0; off < used_; off += 2 + data_[off + 1])
    if (data_[off] == id) ++n;
  return n;
}

int HistoryBlock::count(std::uint8_t id) const {
  int n = rawCount(id);
  for (const LongEntry& e : long_)
    if (e.id == id) ++n;
  return n;
}

std::string HistoryBlock::entry(std::uint8_t id, int index) const {
  // The counter runs on from the array into long_: with 3 array entries, index 3 is the first long
  // one. A negative index matches nothing.
  int n = 0;
  for (std::size_t off = 0; off < used_; off += 2 + data_[off + 1]) {
    if (data_[off] != id) continue;
    if (n++ == index) return std::string(reinterpret_cast<const char*>(&data_[off + 2]), data_[off + 1]);
  }
  for (const LongEntry& e : long_)
    if (e.id == id && n++ == index) return e.text;
  return "";
}

bool HistoryBlock::setRaw(const std::uint8_t* data, std::size_t size) {
  clear();
  size = std::min(size, kSize);
  std::size_t off = 0;
  // Records end at the first zero identifier or at the first record that
  // does not fit.
  while (off + 2 <= size && data[off] != 0) {
    std::size_t len = data[off + 1];
    if (off + 2 + len > size) break;
    off += 2 + len;
  }
  std::memcpy(data_.data(), data, off);
  used_ = off;
  // The block is intact if its records fill it exactly, or if a zero identifier ends them and only
  // zeros follow. Otherwise the result is false, though the records before the damage stay.
  bool sound = off == size || (off < size && data[off] == 0);
  if (sound)
    for (std::size_t i = off; i < size; ++i)
      if (data[i] != 0) {
        sound = false;
        break;
      }
  return sound;
}

// ---------------------------------------------------------------- History

History::History(const Rect& bounds, InputLine* aLink, std::uint8_t id) : View(bounds), link(aLink), historyId(id) {
  // The input line has the focus, not this icon; post-processing lets Down arrive here once the
  // line has left it uncleared.
  options |= ofPostProcess;
  eventMask |= evBroadcast;
}

const Palette& History::getPalette() const { return kHistoryPalette; }

void History::draw(DrawContext& dc) {
  dc.put(0, 0, U'▐', getColor(2));
  dc.put(1, 0, U'↓', getColor(1));
  dc.put(2, 0, U'▌', getColor(2));
}

void History::recordHistory(const std::string& s) { historyBlock().add(historyId, s); }

void History::handleEvent(Event& event) {
  View::handleEvent(event);
  bool open = event.what == evMouseDown ||
              (event.what == evKeyDown && event.key.keyCode == kbDown && link && (link->state & sfFocused));
  if (open && link) {
    link->focus();
    if (!(link->state & sfFocused)) {
      clearEvent(event);
      return;
    }
    // This must come before the window is built, because the viewer's constructor takes its range
    // from the block.
    recordHistory(link->text());
    // The window surrounds the line and extends below it, cut to the owner. A line at
    // (10,5)-(30,6) in a large owner gives (9,4)-(31,12): 8 rows, 6 of them inside the frame.
    Rect r = link->getBounds();
    r.a.x -= 1;
    r.b.x += 1;
    r.b.y += 7;
    r.a.y -= 1;
    Rect p = owner->getExtent();
    r.intersect(p);
    r.b.y -= 1;
    if (r.height() < 3 || r.width() < 8) {
      clearEvent(event);
      return;
    }
    auto* w = new HistoryWindow(r, historyId);
    std::uint16_t c = owner->execView(w);
    if (c == cmOK) {
      // The text is copied out while the window exists; the window is deleted below whatever the
      // result.
      std::string s = w->selection();
      link->setText(s);
      link->selectAll(true);
      link->drawView();
    }
    delete w;
    clearEvent(event);
  } else if (event.what == evBroadcast && link) {
    if ((event.message.command == cmReleasedFocus && event.message.infoPtr == link) ||
        event.message.command == cmRecordHistory)
      recordHistory(link->text());
  }
}

// ---------------------------------------------------------------- HistoryViewer

HistoryViewer::HistoryViewer(const Rect& bounds, ScrollBar* h, ScrollBar* v, std::uint8_t id)
    : ListViewer(bounds, 1, h, v), historyId(id) {
  setRange(historyBlock().count(id));
  // Item 0 is normally the text just recorded from the line, so the focus starts on the one before
  // it.
  if (range > 1) focusItem(1);
  if (hScrollBar) {
    int w = 0;
    for (int i = 0; i < range; ++i) w = std::max(w, textWidth(getText(i, static_cast<int>(HistoryBlock::kMaxEntry))));
    hScrollBar->setRange(0, std::max(0, w - size.x + 3));
  }
}

const Palette& HistoryViewer::getPalette() const { return kHistoryViewerPalette; }

std::string HistoryViewer::getText(int item, int) {
  // Newest first.
  int n = historyBlock().count(historyId);
  // With 3 entries, item 0 reads index 2 and item 2 reads index 0. In an empty list the index is
  // negative, which gives an empty text.
  return historyBlock().entry(historyId, n - 1 - item);
}

void HistoryViewer::handleEvent(Event& event) {
  if ((event.what == evMouseDown && event.mouse.doubleClick) ||
      (event.what == evKeyDown && event.key.keyCode == kbEnter)) {
    endModal(cmOK);
    clearEvent(event);
    return;
  }
  if (event.what == evKeyDown && event.key.keyCode == kbEsc) {
    endModal(cmCancel);
    clearEvent(event);
    return;
  }
  ListViewer::handleEvent(event);
}

// ---------------------------------------------------------------- HistoryWindow

HistoryWindow::HistoryWindow(const Rect& bounds, std::uint8_t id) : Window(bounds, "", wnNoNumber) {
  flags = wfClose;
  state &= ~sfShadow;
  Rect r = getExtent();
  r.grow(-1, -1);
  viewer = new HistoryViewer(r, standardScrollBar(sbHorizontal | sbHandleKeyboard),
                             standardScrollBar(sbVertical | sbHandleKeyboard), id);
  insert(viewer);
}

const Palette& HistoryWindow::getPalette() const { return kHistoryWindowPalette; }

std::string HistoryWindow::selection() { return viewer->getText(viewer->focused, static_cast<int>(HistoryBlock::kMaxEntry)); }

// ---------------------------------------------------------------- storing

void History::write(ObjectWriter& out) const {
  View::write(out);
  out.writePeerRef(link);
  out.writeU8(historyId);
}

bool History::read(ObjectReader& in) {
  if (!View::read(in)) return false;
  in.readPeerRef(&link);
  historyId = in.readU8();
  return historyId != 0;  // identifier 0 cannot hold records
}

void HistoryViewer::write(ObjectWriter& out) const {
  ListViewer::write(out);
  out.writeU8(historyId);
}

bool HistoryViewer::read(ObjectReader& in) {
  if (!ListViewer::read(in)) return false;
  historyId = in.readU8();
  return true;
}

bool HistoryWindow::read(ObjectReader& in) { return Window::read(in) && viewer; }

void HistoryWindow::writeSubviewRefs(ObjectWriter& out) const {
  // The base class's references come first, and readSubviewRefs has to take them in the same
  // order.
  Window::writeSubviewRefs(out);
  out.writePeerRef(viewer);
}

void HistoryWindow::readSubviewRefs(ObjectReader& in) {
  Window::readSubviewRefs(in);
  in.readPeerRef(&viewer);
}

}  // namespace ui
