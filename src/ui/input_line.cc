/*
 * Edits one line of text held as code points, while its limit is counted in UTF-8 bytes and its
 * display in screen cells. Cursor, scroll and selection positions are indexes into the code
 * points; helpers convert them to cells for drawing and for the mouse. Keys, pastes and clicks
 * change the text or the positions first, then adjustView brings the cursor into view, and only
 * then is the line redrawn. Code that changes data_ has to keep the positions within it and the
 * encoded size within maxLen.
 */
#include "ui/input_line.h"

#include <algorithm>
#include <cstring>

#include "ui/char_width.h"
#include "ui/group.h"

namespace ui {

namespace {
// passive, active, selected, arrows
const Palette kInputLinePalette{19, 19, 20, 21};

std::size_t Utf8Size(const std::u32string& s) {
  std::string out;
  for (char32_t c : s) appendUtf8(out, c);
  return out.size();
}

bool IsMark(char32_t c) { return CharacterCells(c) == 0; }
}  // namespace

int InputLine::cellsBetween(int from, int to) const {
  int cells = 0;
  for (int i = std::max(from, 0); i < to && i < static_cast<int>(data_.size()); ++i)
    cells += CharacterCells(data_[static_cast<std::size_t>(i)]);
  return cells;
}

int InputLine::nextCharacter(int p) const {
  return static_cast<int>(NextCharacter(data_, static_cast<std::size_t>(std::max(p, 0))));
}

int InputLine::previousCharacter(int p) const {
  return static_cast<int>(PreviousCharacter(data_, static_cast<std::size_t>(std::max(p, 0))));
}

InputLine::InputLine(const Rect& bounds, int aMaxLen) : View(bounds), maxLen(std::max(0, aMaxLen)) {
  state |= sfCursorVis;
  options |= ofSelectable | ofFirstClick;
}

const Palette& InputLine::getPalette() const { return kInputLinePalette; }

std::string InputLine::text() const {
  std::string out;
  for (char32_t c : data_) appendUtf8(out, c);
  return out;
}

void InputLine::setText(const std::string& utf8) {
  // Code points are dropped from the end until the encoding fits: with maxLen 3, "aé€" takes 1 + 2
  // + 3 bytes, so the last one goes and 3 bytes remain.
  std::u32string s = decodeUtf8(utf8);
  // Cut at whole characters so that the text fits maxLen bytes.
  while (!s.empty() && static_cast<int>(Utf8Size(s)) > maxLen) s.pop_back();
  data_ = s;
  curPos = static_cast<int>(data_.size());
  firstPos = 0;
  selStart = selEnd = 0;
  adjustView();
  drawView();
}

void InputLine::selectAll(bool enable) {
  selStart = 0;
  selEnd = enable ? static_cast<int>(data_.size()) : 0;
  curPos = selEnd;
  // Scrolling restarts at the left; adjustView then moves on only as far as the cursor at the end
  // of the selection requires.
  firstPos = 0;
  adjustView();
  drawView();
}

std::size_t InputLine::dataSize() { return static_cast<std::size_t>(maxLen) + 1; }

void InputLine::getData(void* rec) {
  std::string t = text();
  auto* p = static_cast<char*>(rec);
  // Zeroing the whole record first supplies the terminator, since the copy below never writes the
  // last byte.
  std::memset(p, 0, dataSize());
  std::memcpy(p, t.data(), std::min<std::size_t>(t.size(), maxLen));
}

void InputLine::setData(const void* rec) {
  const char* p = static_cast<const char*>(rec);
  // The length is bounded by maxLen, so a record without a NUL is not read beyond that.
  setText(std::string(p, strnlen(p, maxLen)));
  selectAll(true);
}

bool InputLine::canInsert(std::size_t extraBytes) const {
  return Utf8Size(data_) + extraBytes <= static_cast<std::size_t>(maxLen);
}

void InputLine::deleteSelection() {
  if (selStart < selEnd) {
    data_.erase(selStart, selEnd - selStart);
    curPos = selStart;
  }
  selStart = selEnd = 0;
}

// Columns 0 and size.x - 1 are for the arrows. With size.x 12, 15 narrow characters and the cursor
// at the end, room is 11: firstPos moves from 0 to 5 and the cursor lands in column 11. On the
// last character instead, room is 10, firstPos is again 5 and the cursor is in column 10.
void InputLine::adjustView() {
  const int len = static_cast<int>(data_.size());
  int width = size.x - 2;
  if (width < 1) width = 1;
  curPos = std::clamp(curPos, 0, len);
  firstPos = std::clamp(firstPos, 0, len);
  while (firstPos > 0 && IsMark(data_[static_cast<std::size_t>(firstPos)])) --firstPos;
  if (curPos < firstPos) firstPos = curPos;
  // The cursor needs a cell of its own; at the end of the text it may take
  // the cell of the right arrow, which nothing beyond it would show.
  const int room = curPos == len ? width + 1 : width;
  // A wide character under the cursor must be visible whole, so it counts with both its cells.
  const int cursorCells = curPos < len ? std::max(1, CharacterCells(data_[static_cast<std::size_t>(curPos)])) : 1;
  while (firstPos < curPos && cellsBetween(firstPos, curPos) + cursorCells > room) firstPos = nextCharacter(firstPos);
  setCursor(cellsBetween(firstPos, curPos) + 1, 0);
}

void InputLine::draw(DrawContext& dc) {
  Attr color = getColor((state & sfFocused) ? 2 : 1);
  Attr sel = getColor(3);
  Attr arrows = getColor(4);
  dc.fill(getExtent(), U' ', color);
  const int width = size.x - 2;
  const int len = static_cast<int>(data_.size());
  int used = 0;
  int idx = firstPos;
  for (; idx < len; ++idx) {
    char32_t c = data_[static_cast<std::size_t>(idx)];
    bool selected = (state & sfFocused) && idx >= selStart && idx < selEnd;
    Attr attr = selected ? sel : color;
    const bool mark = IsMark(c);
    // Text starts in column 1, so after used cells the last filled column is used itself, and the
    // mark is added there.
    if (mark && used > 0) {
      dc.addMark(used, 0, c);
      continue;
    }
    // A mark with nothing before it is drawn on a blank.
    const int cells = mark ? 1 : CharacterCells(c);
    // A wide character with one cell left is not split; drawing stops and the right arrow shows
    // that text remains.
    if (used + cells > width) break;
    dc.put(1 + used, 0, mark ? U' ' : c, attr);
    if (mark) dc.addMark(1 + used, 0, c);
    if (cells == 2) dc.put(2 + used, 0, kWideCharFiller, attr);
    used += cells;
  }
  if (firstPos > 0) dc.put(0, 0, U'◄', arrows);
  if (idx < len) dc.put(size.x - 1, 0, U'►', arrows);
}

int InputLine::mouseToPos(const Event& e) const {
  Point m = makeLocal(e.mouse.where);
  // The start is limited to the text's length because substr throws beyond it.
  const std::size_t first = std::min(static_cast<std::size_t>(std::max(firstPos, 0)), data_.size());
  return static_cast<int>(first + IndexAtCell(std::u32string_view(data_).substr(first), std::max(0, m.x - 1)));
}

void InputLine::setState(std::uint16_t aState, bool enable) {
  View::setState(aState, enable);
  if (aState & (sfSelected | sfActive | sfFocused)) {
    if ((aState & sfFocused) && enable) selectAll(true);
    drawView();
  }
}

void InputLine::handleEvent(Event& event) {
  View::handleEvent(event);
  if (!(state & sfSelected)) return;
  int len = static_cast<int>(data_.size());
  if (event.what == evMouseDown) {
    if (event.mouse.doubleClick) {
      selectAll(true);
    } else {
      int anchor = mouseToPos(event);
      curPos = anchor;
      selStart = selEnd = 0;
      Event e = event;
      while (mouseEvent(e, evMouseMove | evMouseAuto)) {
        curPos = mouseToPos(e);
        Point m = makeLocal(e.mouse.where);
        // Dragging past an edge scrolls: on the left firstPos steps back, on the right curPos
        // steps on and adjustView follows it.
        if (m.x < 1 && firstPos > 0) --firstPos;
        if (m.x >= size.x - 1 && curPos < len) ++curPos;
        selStart = std::min(anchor, curPos);
        selEnd = std::max(anchor, curPos);
        adjustView();
        drawView();
      }
    }
    adjustView();
    drawView();
    clearEvent(event);
    return;
  }
  if (event.what == evPaste) {
    if (event.text != nullptr) insertPasted(*event.text);
    adjustView();
    drawView();
    clearEvent(event);
    return;
  }
  if (event.what != evKeyDown) return;
  bool shift = (event.key.shiftState & kbShift) != 0;
  KeyCode k = event.key.keyCode;
  auto moveTo = [&](int p) {
    p = std::clamp(p, 0, len);
    if (shift) {
      // The anchor is the cursor before the first Shift move. From 3, two moves right select 3 to
      // 5; one back gives 3 to 4, because the anchor stays at 3.
      if (anchor_ < 0 || selStart == selEnd) anchor_ = curPos;
      selStart = std::min(anchor_, p);
      selEnd = std::max(anchor_, p);
    } else {
      selStart = selEnd = 0;
      anchor_ = -1;
    }
    curPos = p;
  };
  bool handled = true;
  switch (k) {
    case kbLeft: moveTo(previousCharacter(curPos)); break;
    case kbRight: moveTo(nextCharacter(curPos)); break;
    // Spaces before the cursor are passed first, then the word: in "foo bar " the cursor goes from
    // 8 to 4.
    case kbCtrlLeft: {
      int p = curPos;
      while (p > 0 && data_[p - 1] == U' ') --p;
      while (p > 0 && data_[p - 1] != U' ') --p;
      moveTo(p);
      break;
    }
    case kbCtrlRight: {
      int p = curPos;
      while (p < len && data_[p] != U' ') ++p;
      while (p < len && data_[p] == U' ') ++p;
      moveTo(p);
      break;
    }
    case kbHome: moveTo(0); break;
    case kbEnd: moveTo(len); break;
    case kbBack:
      if (selStart < selEnd)
        deleteSelection();
      else if (curPos > 0) {
        // Backspace takes one code point, so a combining mark goes before its letter, while Del
        // takes the character with its marks. Stepping firstPos back too draws in text from the
        // left.
        data_.erase(curPos - 1, 1);
        --curPos;
        if (firstPos > 0) --firstPos;
      }
      break;
    case kbDel:
      if (selStart < selEnd)
        deleteSelection();
      else if (curPos < len)
        data_.erase(curPos, nextCharacter(curPos) - curPos);
      break;
    case kbIns:
      overwrite = !overwrite;
      setState(sfCursorIns, overwrite);
      break;
    case kbCtrlY:
      data_.clear();
      curPos = 0;
      selStart = selEnd = 0;
      break;
    default:
      handled = false;
  }
  if (!handled) {
    char32_t c = event.key.ch;
    if (c == 0 && (k & 0xFF) >= 0x20 && (k & 0xFF) < 0x7F) c = k & 0xFF;
    bool typed = c >= 0x20 && c != 0x7F && !(event.key.shiftState & (kbCtrlShift | kbAltShift)) &&
                 charOfAltCode(k) == 0;
    // The key stays uncleared, so other views can still use it; a character that acceptChar
    // refuses is consumed instead.
    if (!typed) return;
    if (!acceptChar(c)) {
      clearEvent(event);
      return;
    }
    std::string enc;
    appendUtf8(enc, c);
    // Deleting first frees the selection's bytes for the size checks below and puts the cursor
    // where the selection began.
    deleteSelection();
    if (overwrite && curPos < static_cast<int>(data_.size())) {
      std::string old;
      appendUtf8(old, data_[curPos]);
      // The new character may need more bytes than the old: with maxLen 5, putting "é" over the
      // "c" of "abcde" would take 6, so nothing changes.
      if (Utf8Size(data_) - old.size() + enc.size() <= static_cast<std::size_t>(maxLen)) {
        data_[curPos] = c;
        ++curPos;
      }
    } else if (canInsert(enc.size())) {
      data_.insert(data_.begin() + curPos, c);
      ++curPos;
    }
  }
  adjustView();
  drawView();
  clearEvent(event);
}

void InputLine::insertPasted(std::string_view text) {
  // The first line only, and no more of it than could fit.
  std::string_view line = text.substr(0, text.find('\n'));
  // A code point takes at most 4 bytes in UTF-8, so this bounds the decoding however large the
  // paste is.
  line = line.substr(0, (static_cast<std::size_t>(maxLen) + 1) * 4);
  deleteSelection();
  anchor_ = -1;
  std::u32string chars = decodeUtf8(std::string(line));
  std::string enc;
  for (char32_t c : chars) {
    // A tab lies below 0x20 and the default acceptChar would drop it, so it becomes a space first.
    if (c == U'\t') c = U' ';
    if (!acceptChar(c)) continue;
    enc.clear();
    appendUtf8(enc, c);
    // Stopping here, not skipping, keeps a shorter character further on from slipping in after a
    // gap.
    if (!canInsert(enc.size())) break;
    data_.insert(data_.begin() + curPos, c);
    ++curPos;
  }
}

// ---------------------------------------------------------------- storing

void InputLine::write(ObjectWriter& out) const {
  View::write(out);
  out.writeU16(static_cast<std::uint16_t>(std::clamp(maxLen, 0, 0xFFFF)));
  out.writeString(text());
}

bool InputLine::read(ObjectReader& in) {
  if (!View::read(in)) return false;
  const int storedMax = in.readU16();
  if (storedMax > kMaxStoredLength) return false;
  const std::string storedText = in.readString(static_cast<std::size_t>(storedMax));
  // The limit has to be set before setText, which cuts the text to it.
  maxLen = storedMax;
  setText(storedText);
  return true;
}

}  // namespace ui
