// The editing core of EditorView: buffer set-up, the cursor and the
// selection, insertion with its undo record, undo and redo, deletion, new lines, word
// wrap and reflow, the clipboard, and the stream record.

#include "editor/editor_view.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "config/settings.h"
#include "editor/char_classes.h"
#include "editor/edit_indicator.h"
#include "editor/editor_hooks.h"
#include "editor/editor_streams.h"
#include "editor/file_editor.h"
#include "ui/scroll_bar.h"

namespace editor {

namespace {

FileEditor* g_clipboard = nullptr;

constexpr std::uint8_t kSpace = ' ';
constexpr std::uint8_t kPercent = '%';
constexpr std::uint8_t kBackslash = '\\';

std::span<const std::uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

const CharClassTable& Classes() { return EditorCharClasses(); }

bool EditorFlag(std::uint16_t bit) { return (config::settings().EditorFlags & bit) != 0; }

// Holds a position that moves with the text while an operation works.
class Anchor {
 public:
  Anchor(GapBuffer& buffer, TextPos p) : buffer_(buffer), index_(buffer.anchors.size()) {
    buffer_.anchors.push_back(p);
  }
  ~Anchor() { buffer_.anchors.resize(index_); }
  Anchor(const Anchor&) = delete;
  Anchor& operator=(const Anchor&) = delete;
  TextPos position() const { return buffer_.anchors[index_]; }

 private:
  GapBuffer& buffer_;
  std::size_t index_;
};

}  // namespace

FileEditor* Clipboard() { return g_clipboard; }
void SetClipboard(FileEditor* editor) { g_clipboard = editor; }

// --- construction ---

EditorView::EditorView() : View(ui::Rect(0, 0, 0, 0)) {}

EditorView::EditorView(const ui::Rect& bounds, ui::ScrollBar* aHScrollBar, ui::ScrollBar* aVScrollBar,
                       EditIndicator* anIndicator, TextPos initialCapacity)
    : View(bounds), hScrollBar(aHScrollBar), vScrollBar(aVScrollBar), indicator(anIndicator) {
  growMode = ui::gfGrowHiX | ui::gfGrowHiY;
  options |= ui::ofSelectable;
  eventMask = ui::evMouseDown | ui::evKeyDown | ui::evCommand | ui::evBroadcast;
  showCursor();
  undoEnabled = true;
  autoIndent = EditorFlag(config::kEditorAutoIndent);
  wordWrap = EditorFlag(config::kEditorWordWrap);
  syntaxColouring = EditorFlag(config::kEditorSyntaxColouring);
  rightMargin = std::max(1, size.x - 1);
  setUp(initialCapacity);
}

EditorView::~EditorView() {
  if (isClipboard()) SetClipboard(nullptr);
  doneBuffer();
}

void EditorView::setUp(TextPos initialCapacity) {
  initialCapacity_ = initialCapacity;
  bufferValid = initBuffer();
  if (!bufferValid) {
    EditorDialog(kRequestOutOfMemory, nullptr);
    buffer_.resize(0);
  }
  setTextLength(0);
}

bool EditorView::initBuffer() {
  if (initialCapacity_ < 0 || initialCapacity_ > kMaxTextSize) return false;
  return buffer_.resize(initialCapacity_);
}

void EditorView::doneBuffer() {
  buffer_.takeText(0);
  buffer_.resize(0);
}

bool EditorView::setCapacity(TextPos newSize) { return newSize <= capacity(); }

bool EditorView::valid(std::uint16_t) { return bufferValid; }

bool EditorView::isClipboard() const { return g_clipboard != nullptr && g_clipboard == this; }

TextPos EditorView::nextWord(TextPos p) const { return buffer_.nextWord(p, Classes()); }
TextPos EditorView::prevWord(TextPos p) const { return buffer_.prevWord(p, Classes()); }

TextPos EditorView::indentWidth(TextPos p) const {
  return buffer_.indentWidth(p, p < cursorPos() ? cursorPos() : textLength());
}

int EditorView::cursorCharColumn() const {
  TextPos line = cacheLine == cursorCell.y ? cacheLinePos : lineStart(cursorPos());
  return columnsAt(line, cursorPos()).chars;
}

// --- the whole text ---

void EditorView::setTextLength(TextPos n) {
  buffer_.takeText(n);
  linePoints_.points.clear();
  selectionStart = selectionEnd = 0;
  cursorCell = {0, 0};
  scrollOffset = {0, 0};
  textExtent = {kTextColumns, buffer_.countLineEnds(0, textLength()) + 1};
  cacheLine = 0;
  cacheLinePos = 0;
  modified = false;
  history_.clear();
  savedState_ = history_.state();
  update(ufView);
}

bool EditorView::setText(std::string_view text) {
  auto n = static_cast<TextPos>(std::min<std::size_t>(text.size(), kMaxTextSize + 1));
  if (n > kMaxTextSize || !setCapacity(n)) {
    EditorDialog(kRequestOutOfMemory, nullptr);
    return false;
  }
  auto tail = buffer_.tail(n);
  std::copy(text.begin(), text.end(), tail.begin());
  setTextLength(n);
  return true;
}

// --- cursor and selection ---

void EditorView::setCursorLine(TextPos oldCursor) {
  TextPos p = cursorPos();
  // Lines are counted from the nearer place whose line is known: where the
  // cursor was, or the cached line start.
  TextPos base = cacheLinePos;
  int baseLine = cacheLine;
  if (std::abs(oldCursor - p) < std::abs(cacheLinePos - p)) {
    base = oldCursor;
    baseLine = cursorCell.y;
  }
  int line = p >= base ? baseLine + buffer_.countLineEnds(base, p) : baseLine - buffer_.countLineEnds(p, base);
  if (line != cacheLine) {
    cacheLine = line;
    cacheLinePos = lineStart(p);
  }
  cursorCell = {columnsAt(cacheLinePos, p).cells, line};
  textExtent.x = std::max(kTextColumns, cursorCell.x + 1);
}

void EditorView::setSelection(TextPos start, TextPos end, bool cursorAtStart) {
  start = std::clamp<TextPos>(start, 0, textLength());
  end = std::clamp<TextPos>(end, start, textLength());
  lock();
  TextPos oldStart = selectionStart;
  TextPos oldEnd = selectionEnd;
  TextPos target = cursorAtStart ? start : end;
  if (target != cursorPos()) {
    TextPos oldCursor = cursorPos();
    endUndoStep();  // a change in the gap ends where the cursor leaves it
    buffer_.moveGap(target);
    setCursorLine(oldCursor);
  }
  auto sameLine = [&](TextPos a, TextPos b) { return !buffer_.hasLineEnd(std::min(a, b), std::max(a, b)); };
  std::uint8_t flags;
  if ((start == oldStart && end == oldEnd) || (oldStart == oldEnd && start == end)) {
    flags = ufIndicator;
  } else if (sameLine(start, oldStart) && sameLine(end, oldEnd)) {
    flags = ufLine;
    // Both ends may have moved, each within its own line.
    auto lineOf = [&](TextPos p) {
      return p >= cursorPos() ? cursorCell.y + buffer_.countLineEnds(cursorPos(), p)
                              : cursorCell.y - buffer_.countLineEnds(p, cursorPos());
    };
    if (start != oldStart) invalidateRows(lineOf(start), lineOf(start));
    if (end != oldEnd) invalidateRows(lineOf(end), lineOf(end));
  } else {
    flags = ufView;
  }
  selectionStart = start;
  selectionEnd = end;
  update(flags);
  unlock();
}

void EditorView::setCursorPos(TextPos p, std::uint8_t selectMode) {
  p = std::clamp<TextPos>(p, 0, textLength());
  TextPos anchor = p;
  if (selectMode & smExtend) anchor = cursorPos() == selectionStart ? selectionEnd : selectionStart;
  if (selectMode & smByLines) {
    if (p < anchor) {
      p = lineStart(p);
      anchor = lineStart(anchor);
    } else {
      p = nextLine(p);
      anchor = lineStart(anchor);
    }
  }
  if (p < anchor)
    setSelection(p, anchor, true);
  else
    setSelection(anchor, p, false);
}

// --- inserting and deleting ---

bool EditorView::insertText(std::string_view text, bool selectInserted) {
  endUndoStep();
  bool inserted = typeText(text, selectInserted);
  endUndoStep();
  return inserted;
}

bool EditorView::typeText(std::string_view text, bool selectInserted) {
  bool inserted = insertBuffer(Bytes(text), undoEnabled, selectInserted);
  wrapLine();
  return inserted;
}

bool EditorView::insertBuffer(std::span<const std::uint8_t> bytes, bool recordUndo, bool selectInserted) {
  blockMarking = false;
  TextPos selected = selectionEnd - selectionStart;
  auto length = static_cast<TextPos>(std::min<std::size_t>(bytes.size(), kMaxTextSize + 1));
  if (selected == 0 && length == 0) return true;

  TextPos keep = buffer_.undoBytesToKeep(selectionStart, selectionEnd, recordUndo);
  TextPos current = textLength() + buffer_.undoDeleted();
  std::int64_t newSize = std::int64_t{current} - selected + keep + static_cast<std::int64_t>(bytes.size());
  if (newSize > current) {
    if (newSize > kMaxTextSize || !setCapacity(static_cast<TextPos>(newSize))) {
      EditorDialog(kRequestOutOfMemory, nullptr);
      setSelection(selectionStart, selectionStart, true);
      return false;
    }
  }

  lock();
  if (recordUndo)
    beginChange();
  else if (!replaying_)
    history_.clear();  // an unrecorded change would leave the steps pointing astray
  TextPos start = selectionStart;
  TextPos selectedLines = buffer_.countLineEnds(selectionStart, selectionEnd);
  if (cursorPos() == selectionEnd && selected > 0) cursorCell.y -= selectedLines;
  if (scrollOffset.y > cursorCell.y) scrollOffset.y = std::max(cursorCell.y, scrollOffset.y - selectedLines);

  buffer_.replace(selectionStart, selectionEnd, bytes, recordUndo);
  forgetPointsAfter(start);

  auto insertedLines = static_cast<int>(std::count(bytes.begin(), bytes.end(), '\n'));
  cursorCell.y += insertedLines;
  // Without a line end in the change the cursor's line starts where it did.
  if (selectedLines != 0 || insertedLines != 0 || cacheLine != cursorCell.y) {
    cacheLine = cursorCell.y;
    cacheLinePos = lineStart(cursorPos());
  }
  cursorCell.x = columnsAt(cacheLinePos, cursorPos()).cells;
  textExtent.x = std::max(kTextColumns, cursorCell.x + 1);
  selectionStart = selectInserted ? start : cursorPos();
  selectionEnd = cursorPos();
  textExtent.y += insertedLines - selectedLines;
  scrollOffset.y = std::clamp(scrollOffset.y, 0, std::max(0, textExtent.y - size.y));

  if (!isClipboard()) modified = true;
  setCapacity(textLength() + buffer_.undoDeleted());
  if (selectedLines == 0 && insertedLines == 0) {
    invalidateRows(cursorCell.y, cursorCell.y);
    update(ufLine);
  } else {
    update(ufView);
  }
  unlock();
  return true;
}

bool EditorView::insertFrom(EditorView& other) {
  std::string text = other.selectedText();
  endUndoStep();
  bool inserted = insertBuffer(Bytes(text), undoEnabled, isClipboard());
  endUndoStep();
  return inserted;
}

void EditorView::deleteSelection() {
  endUndoStep();
  deleteSelectionInPlace();
  endUndoStep();
}

void EditorView::deleteSelectionInPlace() {
  // Joining a line with the next also takes the next line's indentation
  // away; removing an empty line leaves the next one as it is.
  if (autoIndent && hasSelection() && lineStart(selectionStart) != selectionStart) {
    std::uint8_t last = charAt(selectionEnd - 1);
    bool oneLineBreak = (last == '\r' || last == '\n') && prevChar(selectionEnd) == selectionStart;
    if (oneLineBreak) {
      TextPos blanks = buffer_.indentWidth(selectionEnd, textLength());
      setSelection(selectionStart, selectionEnd + blanks, cursorPos() == selectionStart);
    }
  }
  typeText({}, false);
}

void EditorView::deleteRange(TextPos start, TextPos end, bool keepSelection) {
  if (keepSelection && hasSelection()) {
    deleteSelection();
    return;
  }
  start = std::clamp<TextPos>(start, 0, textLength());
  end = std::clamp<TextPos>(end, start, textLength());
  lock();
  // With the cursor at either end the range is deleted where the cursor
  // stands, which keeps the undo record of typing and deleting at one
  // place; otherwise the cursor goes to its start.
  setSelection(start, end, cursorPos() != end);
  deleteSelectionInPlace();
  unlock();
}

std::string EditorView::lineBreak() const {
  // The text's own line ends: those of the cursor's line, else those of
  // the line before it; a text without line ends gets LF.
  TextPos end = lineEnd(cursorPos());
  if (end >= textLength()) {
    TextPos start = lineStart(cursorPos());
    if (start == 0) return "\n";
    end = lineEnd(prevChar(start));
  }
  return charAt(end) == '\r' ? "\r\n" : "\n";
}

TextPos EditorView::newLine() {
  TextPos start = lineStart(cursorPos());
  std::string text = lineBreak();
  if (autoIndent) text += buffer_.text(start, start + indentWidth(start));
  TextPos before = textLength();
  typeText(text, false);
  return textLength() - before;
}

// --- undo and redo ---

void EditorView::endUndoStep() {
  if (!buffer_.hasUndo()) return;
  UndoStep step;
  step.at = cursorPos() - buffer_.undoInserted();
  std::vector<std::uint8_t> kept = buffer_.keptUndoBytes();
  step.removed.assign(kept.begin(), kept.end());
  step.inserted = buffer_.text(step.at, cursorPos());
  step.cursorBefore = changeCursor_;
  buffer_.clearUndo();
  history_.push(std::move(step));
}

void EditorView::noteSavedState() {
  if (!modified)
    savedState_ = history_.state();
  else if (savedState_ == history_.state())
    savedState_ = UndoHistory::kNoState;
}

void EditorView::beginChange() {
  if (buffer_.hasUndo()) return;  // the change being typed goes on
  noteSavedState();
  history_.dropRedo();
  changeCursor_ = cursorPos();
}

bool EditorView::replayChange(TextPos from, TextPos to, std::string_view bytes) {
  // Steps recorded for this text always fit it; anything else is dropped
  // rather than applied somewhere it never belonged.
  if (from < 0 || from > to || to > textLength()) {
    history_.clear();
    return false;
  }
  replaying_ = true;
  setSelection(from, to, false);
  bool replaced = insertBuffer(Bytes(bytes), false, false);
  replaying_ = false;
  return replaced;
}

void EditorView::replayDone() {
  modified = !isClipboard() && history_.state() != savedState_;
  update(ufIndicator);
  trackCursor(false);
}

void EditorView::undo() {
  endUndoStep();
  if (!history_.canUndo()) return;
  noteSavedState();
  lock();
  const UndoStep& step = history_.nextUndo();
  const TextPos at = step.at;
  const auto restored = static_cast<TextPos>(step.removed.size());
  const TextPos cursorBefore = step.cursorBefore;
  if (replayChange(at, at + static_cast<TextPos>(step.inserted.size()), step.removed)) {
    history_.stepUndone();
    setSelection(at, at + restored, cursorBefore <= at);
    replayDone();
  }
  unlock();
}

void EditorView::redo() {
  endUndoStep();
  if (!history_.canRedo()) return;
  noteSavedState();
  lock();
  const UndoStep& step = history_.nextRedo();
  if (replayChange(step.at, step.at + static_cast<TextPos>(step.removed.size()), step.inserted)) {
    history_.stepRedone();
    replayDone();
  }
  unlock();
}

void EditorView::typeCharacter(std::string_view character) {
  lock();
  if (hasSelection()) setSelection(cursorPos(), cursorPos(), false);
  if (overwriteMode && cursorPos() < lineEnd(cursorPos()))
    setSelection(cursorPos(), nextChar(cursorPos()), true);
  typeText(character, false);
  unlock();
}

// --- word wrap and reflow ---

bool EditorView::hasTeXComment(TextPos from, TextPos to) const {
  for (TextPos q = from; q < to; ++q)
    if (charAt(q) == kPercent && (q == 0 || charAt(q - 1) != kBackslash)) return true;
  return false;
}

// Wrapping works line by line rather than by nested calls, so that a
// paragraph of any length re-flows without deep recursion: the cursor's
// line is broken at the margin; the line that took the broken-off words
// takes up the following line when it may, and is broken again when that
// makes it too long, on to the paragraph's end.
void EditorView::wrapLine() {
  if (!wordWrap || wrapping_) return;
  wrapping_ = true;
  lock();
  Anchor cursor(buffer_, cursorPos());
  TextPos line = lineStart(cursorPos());
  for (;;) {
    TextPos lower = breakLine(line);
    if (lower < 0) break;
    line = lower;
    if (buffer_.countChars(line, lineEnd(line)) > rightMargin) continue;
    if (!joinFollowingLine(line)) break;
  }
  setCursorPos(cursor.position(), 0);
  unlock();
  wrapping_ = false;
}

TextPos EditorView::breakLine(TextPos line) {
  TextPos start = line;
  TextPos end = lineEnd(line);
  if (buffer_.countChars(start, end) <= rightMargin) return -1;
  TextPos breakPos = buffer_.advanceChars(start, rightMargin);
  if (autoIndent) start += buffer_.indentWidth(start, end);
  while (start < breakPos && charAt(breakPos - 1) != kSpace) --breakPos;
  if (breakPos <= start) {
    // No blank before the margin: the line breaks after the first one behind it.
    breakPos = start;
    while (breakPos < end && (breakPos == start || charAt(breakPos - 1) != kSpace)) ++breakPos;
  }
  if (breakPos >= end || hasTeXComment(start, breakPos)) return -1;
  setCursorPos(breakPos, 0);
  newLine();
  return lineStart(cursorPos());
}

bool EditorView::joinFollowingLine(TextPos a) {
  TextPos aEnd = lineEnd(a);
  TextPos b = nextLine(a);
  if (b == a || aEnd >= textLength() || b >= textLength()) return false;
  TextPos ia = buffer_.indentWidth(a, aEnd);
  TextPos ib = buffer_.indentWidth(b, textLength());
  if (ia != ib) return false;
  if (charAt(b) == '\r' || charAt(b) == '\n') return false;  // an empty line ends the paragraph
  bool endsWithSpace = aEnd > a && charAt(aEnd - 1) == kSpace;
  if (!endsWithSpace && !EditorFlag(config::kEditorReflowWithoutBlank)) return false;
  if (hasTeXComment(a + ia, b)) return false;
  if (lineEnd(b) == b + ib) return false;  // a line of blanks only

  Anchor following(buffer_, b + ib);
  TextPos f = aEnd;
  if (!endsWithSpace) {
    // The line end itself becomes the blank between the joined lines.
    setSelection(f, f + 1, true);
    insertBuffer(Bytes(" "), undoEnabled, false);
    f += 1;
  }
  setCursorPos(f, 0);
  deleteRange(f, following.position(), false);
  return true;
}

// --- clipboard and modes ---

bool EditorView::copyToClipboard() {
  FileEditor* clipboard = Clipboard();
  // Copying nothing would only empty the clipboard's selection.
  if (clipboard == nullptr || isClipboard() || !hasSelection()) return false;
  bool copied = clipboard->insertFrom(*this);
  blockMarking = false;
  update(ufIndicator);
  return copied;
}

void EditorView::cutToClipboard() {
  if (copyToClipboard()) deleteSelection();
}

void EditorView::pasteFromClipboard() {
  FileEditor* clipboard = Clipboard();
  // An empty clipboard pastes nothing, rather than deleting the selection.
  if (clipboard != nullptr && !isClipboard() && clipboard->hasSelection()) insertFrom(*clipboard);
}

void EditorView::toggleOverwrite() {
  overwriteMode = !overwriteMode;
  setState(ui::sfCursorIns, overwriteMode);
}

void EditorView::startBlock() {
  setSelection(cursorPos(), cursorPos(), false);
  blockMarking = true;
}

void EditorView::hideBlock() {
  blockMarking = false;
  setSelection(cursorPos(), cursorPos(), false);
}

// --- update locking ---

void EditorView::unlock() {
  if (updateLock == 0) return;
  if (--updateLock == 0) performUpdate();
}

void EditorView::update(std::uint8_t flags) {
  pendingUpdate |= flags;
  if (updateLock == 0) performUpdate();
}

void EditorView::awaken() {
  if (!streamLocked_) return;
  streamLocked_ = false;
  // The scroll bars were stored with the text's scroll position: the view
  // comes back there, unless the cursor (moved since, or the file changed)
  // would be out of sight in it.
  const ui::Point stored{hScrollBar ? hScrollBar->value : scrollOffset.x,
                         vScrollBar ? vScrollBar->value : scrollOffset.y};
  if (cursorCell.x >= stored.x && cursorCell.x < stored.x + size.x && cursorCell.y >= stored.y &&
      cursorCell.y < stored.y + size.y)
    scrollTo(stored.x, stored.y);
  unlock();
}

// --- object streams ---

TextPos EditorView::restoredPosition(TextPos stored) const {
  const TextPos p = std::clamp<TextPos>(stored, 0, textLength());
  // A character is at most four bytes: one of the three bytes before p
  // may start the character that p lies inside.
  for (TextPos back = 1; back <= 3 && p - back >= 0; ++back) {
    const TextPos start = p - back;
    if ((charAt(start) & 0xC0) == 0x80) continue;
    return start + buffer_.charLength(start) > p ? start : p;
  }
  return p;
}

void EditorView::restoreBookmarks() {
  // Bookmarks beyond the text (the file shrank meanwhile) go to its end.
  for (int i = 0; i < kBookmarkCount; ++i)
    setBookmark(i, restoredPosition(storedBookmarks_[static_cast<std::size_t>(i)]));
}

std::uint16_t EditorView::streamTypeId() const { return kStreamEditorView; }

void EditorView::write(ui::ObjectWriter& out) const {
  // An editor that shows no cell has no cursor to keep in sight: its
  // scroll position would shift at every restore. None is stored.
  if (size.x < 1 || size.y < 1) out.fail(ui::StreamStatus::kBadData);
  View::write(out);
  out.writePeerRef(hScrollBar);
  out.writePeerRef(vScrollBar);
  out.writePeerRef(indicator);
  out.writePosition(std::max<TextPos>(capacity(), 0));
  for (bool flag : {undoEnabled, overwriteMode, autoIndent, syntaxColouring, wordWrap}) out.writeU8(flag ? 1 : 0);
  out.writeU8(static_cast<std::uint8_t>(std::clamp(rightMargin, 0, 255)));
  for (TextPos mark : buffer_.bookmarks) out.writePosition(std::max<TextPos>(mark, 0));
}

bool EditorView::read(ui::ObjectReader& in) {
  if (!View::read(in) || size.x < 1 || size.y < 1) return false;
  in.readPeerRef(&hScrollBar);
  in.readPeerRef(&vScrollBar);
  in.readPeerRef(&indicator);
  TextPos storedCapacity = in.readPosition();
  bool* flags[] = {&undoEnabled, &overwriteMode, &autoIndent, &syntaxColouring, &wordWrap};
  for (bool* flag : flags) *flag = in.readU8() != 0;
  rightMargin = in.readU8();
  for (TextPos& mark : storedBookmarks_) mark = in.readPosition();
  if (!in.ok()) return false;
  if (storedCapacity > kMaxTextSize) return false;
  setUp(storedCapacity);
  restoreBookmarks();
  if (overwriteMode) setState(ui::sfCursorIns, true);
  // Held until the view is shown: its peers are not resolved yet.
  lock();
  streamLocked_ = true;
  return true;
}

}  // namespace editor
