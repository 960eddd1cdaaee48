// The input side of EditorView: keys through the key tables, the editor's
// commands, mouse selection, bracket matching, help on the word at the
// cursor, literal keys, and which application commands apply while the
// editor is active.

#include <algorithm>
#include <string>

#include "config/settings.h"
#include "editor/edit_indicator.h"
#include "editor/editor_commands.h"
#include "editor/editor_hooks.h"
#include "editor/editor_keys.h"
#include "editor/editor_view.h"
#include "editor/file_editor.h"
#include "ui/application.h"
#include "ui/screen.h"

namespace editor {

namespace {

bool ShiftDown(std::uint8_t shiftState) { return (shiftState & ui::kbShift) != 0; }

// The cursor keypad's scan codes, from Home to PgDn.
constexpr std::uint8_t kFirstKeypadScan = 71;
// Only a scan code from 71 to 81, ends included, gets the Shift treatment in convertEvent; outside
// that range a shifted key keeps its full key code.
constexpr std::uint8_t kLastKeypadScan = 81;

// Bracket pairs for matching; a later row wins when a character occurs in
// two rows.
struct BracketPair {
  char open, close;
  // True when opening and closing characters differ, so the character itself tells which way to
  // search and inner pairs are counted. When false, both ends look alike and the command's
  // direction decides.
  bool nested;
};
constexpr BracketPair kBracketPairs[] = {
    {'(', ')', true}, {'[', ']', true}, {'{', '}', true}, {'<', '>', true},
    {'|', '|', false}, {'"', '"', false}, {'\'', '\'', false}, {'$', '$', false},
};

// A letter of a TeX control word.
bool IsTeXLetter(std::uint8_t c) {
  // Besides ASCII letters this accepts '@', '_' and '`'. Digits and the bytes of non-ASCII
  // characters end a word.
  return c == '@' || (c >= 'A' && c <= 'Z') || c == '_' || c == '`' || (c >= 'a' && c <= 'z');
}

std::string Utf8(char32_t c) {
  std::string out;
  ui::appendUtf8(out, c);
  return out;
}

// The character a key types: its Unicode character, or a tab.
char32_t TypedCharacter(const ui::KeyEvent& key) {
  if (key.ch != 0) return key.ch;
  auto low = static_cast<std::uint8_t>(key.keyCode & 0xFF);
  if (low == '\t' || low >= 0x20) return low;
  return 0;
}

}  // namespace

// Rewrites a key press in place as the command the key tables give it. A key without a command
// stays a key press, so handleEvent goes on to type it.
void EditorView::convertEvent(ui::Event& event) {
  if (event.what != ui::evKeyDown) return;
  ui::KeyCode key = event.key.keyCode;
  std::uint8_t scan = event.key.scanCode();
  // With Shift held, a keypad key may carry a character in its low byte; dropping it leaves the
  // scan code alone for the lookup, so 0x4B34 becomes 0x4B00. Shift itself is not lost:
  // handleEvent reads it from the event to extend the selection.
  if (ShiftDown(event.key.shiftState) && scan >= kFirstKeypadScan && scan <= kLastKeypadScan) key &= 0xFF00;
  std::optional<std::uint16_t> command = LookUpKey(prefixState, key);
  // A prefix holds for one following key only, whether or not that key completes a command.
  prefixState = kNoPrefix;
  if (!command) return;
  // Such an entry is the first key of a sequence: its low byte becomes the state for the next
  // lookup, and the key is consumed so that it is not typed as well.
  if ((*command & 0xFF00) == kPrefixCommand) {
    prefixState = *command & 0xFF;
    clearEvent(event);
    return;
  }
  event.what = ui::evCommand;
  event.message.command = *command;
  event.message.infoPtr = nullptr;
  event.message.infoLong = 0;
}

// Keys pass through convertEvent first, so the switch sees a key press only when no command was
// found for it. Events that are not handled here return uncleared.
void EditorView::handleEvent(ui::Event& event) {
  awaken();  // a view restored from a stream is in use from now on
  View::handleEvent(event);
  convertEvent(event);
  // Taken before the event moves anything: if the cursor's line was out of view, for example after
  // the wheel scrolled it away, trackCursor brings it back to the middle instead of to the nearest
  // edge.
  bool centre = !cursorVisible();
  // This runs after convertEvent, so a command made from a key still needs the key's shift state
  // to be intact in the event.
  std::uint8_t shift = (event.what & ui::evMouse) ? event.mouse.shiftState : event.key.shiftState;
  std::uint8_t selectMode = (blockMarking || ShiftDown(shift)) ? smExtend : 0;

  switch (event.what) {
    case ui::evMouseDown:
      trackMouse(event, selectMode);
      clearEvent(event);
      return;
    case ui::evMouseWheel:
      // The view moves; the cursor stays where it is.
      scrollTo(scrollOffset.x, scrollOffset.y + ui::kWheelLines * event.mouse.wheel);
      clearEvent(event);
      return;
    case ui::evPaste:
      prefixState = kNoPrefix;
      if (event.text != nullptr) insertPasted(*event.text);
      clearEvent(event);
      return;
    case ui::evKeyDown: {
      char32_t c = TypedCharacter(event.key);
      if (c == 0) return;
      lock();
      typeCharacter(Utf8(c));
      trackCursor(centre);
      unlock();
      clearEvent(event);
      return;
    }
    case ui::evCommand:
      lock();
      // centre is passed by reference because a jump to a line may set it, and trackCursor must
      // see the new value. A false result leaves the event uncleared and the view where it is.
      if (handleCommand(event, centre, selectMode)) {
        trackCursor(centre);
        clearEvent(event);
      }
      unlock();
      return;
    case ui::evBroadcast:
      // Each bar moves its own direction: while an update sets both, the
      // other one may still hold the offset that is being left.
      if (event.message.command != ui::cmScrollBarChanged || event.message.infoPtr == nullptr) return;
      if (event.message.infoPtr == hScrollBar) scrollTo(hScrollBar->value, scrollOffset.y);
      if (event.message.infoPtr == vScrollBar) scrollTo(scrollOffset.x, vScrollBar->value);
      return;
    default:
      return;
  }
}

// Carries out one command and returns false for a number it does not know. The three numbered
// families are tested before the switch, the offset from the first number being the index: 527
// sets bookmark 3 and 537 goes to it.
bool EditorView::handleCommand(ui::Event& event, bool& centre, std::uint8_t selectMode) {
  const std::uint16_t command = event.message.command;
  const TextPos cursor = cursorPos();
  if (command >= cmSetBookmark0 && command < cmSetBookmark0 + kBookmarkCount) {
    setBookmark(command - cmSetBookmark0, cursor);
    return true;
  }
  if (command >= cmGotoBookmark0 && command < cmGotoBookmark0 + kBookmarkCount) {
    setCursorPos(bookmark(command - cmGotoBookmark0), selectMode);
    return true;
  }
  if (command >= cmInsertMacro0 && command < cmInsertMacro0 + config::kEditorMacroCount) {
    insertText(config::settings().EditorMacros[static_cast<std::size_t>(command - cmInsertMacro0)].view(), false);
    return true;
  }
  switch (command) {
    case ui::cmCut: cutToClipboard(); return true;
    case ui::cmCopy: copyToClipboard(); return true;
    case ui::cmPaste: pasteFromClipboard(); return true;
    case ui::cmClear: clearSelection(); return true;
    case ui::cmUndo: undo(); return true;
    case cmRedo: redo(); return true;
    case cmFindText: find(); return true;
    case cmReplaceText: replace(); return true;
    case cmRepeatSearch: repeatSearch(); return true;
    case cmGoToLineNumber:
      goToLine(static_cast<int>(event.message.infoLong), centre);
      return true;
    case cmAskLine: {
      // cursorCell.y counts from 0, the record and goToLine from 1.
      LineNumberRecord record{lineCount(), cursorCell.y + 1};
      if (EditorDialog(kRequestLineNumber, &record) != ui::cmCancel) goToLine(record.line, centre);
      return true;
    }
    case cmCursorBack: setCursorPos(prevChar(cursor), selectMode); return true;
    case cmCursorForward: setCursorPos(nextChar(cursor), selectMode); return true;
    case cmWordBack: setCursorPos(prevWord(cursor), selectMode); return true;
    case cmWordForward: setCursorPos(nextWord(cursor), selectMode); return true;
    case cmToLineStart: setCursorPos(lineStart(cursor), selectMode); return true;
    case cmToLineEnd: setCursorPos(lineEnd(cursor), selectMode); return true;
    case cmCursorUp: moveLines(-1, selectMode, false); return true;
    case cmCursorDown: moveLines(1, selectMode, false); return true;
    case cmScreenUp: moveLines(-std::max(1, size.y), selectMode, true); return true;
    case cmScreenDown: moveLines(std::max(1, size.y), selectMode, true); return true;
    case cmToTextStart: setCursorPos(0, selectMode); return true;
    case cmToTextEnd: setCursorPos(textLength(), selectMode); return true;
    case cmBreakLine:
      // Collapsing the selection at the cursor first means newLine starts with nothing selected.
      if (hasSelection()) setSelection(cursor, cursor, false);
      newLine();
      return true;
    case cmRubOut: deleteRange(prevChar(cursor), cursor, true); return true;
    case cmDeleteChar: deleteRange(cursor, nextChar(cursor), true); return true;
    case cmDeleteWord: deleteRange(cursor, nextWord(cursor), false); return true;
    case cmDeleteToLineStart: deleteRange(lineStart(cursor), cursor, false); return true;
    case cmDeleteToLineEnd: deleteRange(cursor, lineEnd(cursor), false); return true;
    // The range runs to the start of the next line, so the line break goes too, whereas
    // cmDeleteToLineEnd stops before it.
    case cmDeleteLine: deleteRange(lineStart(cursor), nextLine(cursor), false); return true;
    case cmToggleOverwrite: toggleOverwrite(); return true;
    case cmBeginBlock: startBlock(); return true;
    case cmHideBlock: hideBlock(); return true;
    case cmToggleIndent:
      autoIndent = !autoIndent;
      update(ufIndicator);
      return true;
    case cmMatchForward: matchBracket(1, selectMode); return true;
    case cmMatchBackward: matchBracket(-1, selectMode); return true;
    case cmLiteralKey: insertLiteralKey(); return true;
    case cmToggleWrap:
      wordWrap = !wordWrap;
      update(ufIndicator);
      return true;
    // The column is counted in characters, not screen cells: with cursorCharColumn() at 71 the
    // margin becomes 72.
    case cmSetMargin: rightMargin = cursorCharColumn() + 1; return true;
    case cmToWindowTop:
      setCursorPos(lineNumberToPos(scrollOffset.y + 1), selectMode);
      return true;
    case cmToWindowBottom:
      setCursorPos(lineNumberToPos(std::min(scrollOffset.y + size.y, lineCount())), selectMode);
      return true;
    case cmToggleColouring:
      syntaxColouring = !syntaxColouring;
      update(ufView);
      return true;
    case cmHelpOnWord: helpOnWord(); return true;
    default: return false;
  }
}

void EditorView::goToLine(int line, bool& centre) {
  setCursorPos(lineNumberToPos(line), 0);
  // A jump shows the line in the middle of the view unless it is in view.
  if (!cursorVisible()) centre = true;
}

// Moves by count lines, up when negative, keeping the screen column. Only one of the two loops
// runs, depending on the sign. A move past either end goes to the very start or end of the text:
// from the third line, -2 reaches the first line in the same column, but -3 gives position 0.
void EditorView::moveLines(int count, std::uint8_t selectMode, bool scroll) {
  int column = cursorCell.x;
  TextPos line = lineStart(cursorPos());
  TextPos target = line;
  bool beyond = false;
  for (int i = 0; i < count && !beyond; ++i) {
    if (lineEnd(target) >= textLength()) beyond = true;
    else target = nextLine(target);
  }
  for (int i = 0; i > count && !beyond; --i) {
    if (target == 0) beyond = true;
    else target = prevLine(target);
  }
  TextPos p = beyond ? (count < 0 ? 0 : textLength()) : posOfColumn(target, column);
  // The view shifts by the same count as the cursor, so a page step keeps the cursor on its screen
  // row unless scrollTo clamps at an end of the text.
  if (scroll) scrollTo(scrollOffset.x, scrollOffset.y + count);
  setCursorPos(p, selectMode);
}

// Moves the cursor to the partner of the character it stands on, and leaves it alone when there is
// none. direction matters only for the pairs that do not nest.
void EditorView::matchBracket(int direction, std::uint8_t selectMode) {
  const TextPos cursor = cursorPos();
  std::uint8_t c = charAt(cursor);
  if (cursor >= textLength()) return;
  std::uint8_t partner = 0;
  int step = 0;
  for (const BracketPair& pair : kBracketPairs) {
    auto open = static_cast<std::uint8_t>(pair.open);
    auto close = static_cast<std::uint8_t>(pair.close);
    if (!pair.nested) {
      if (c == open) {
        partner = open;
        step = direction;
      }
    } else if (c == open) {
      partner = close;
      step = 1;
    } else if (c == close) {
      partner = open;
      step = -1;
    }
  }
  if (step == 0) return;
  int depth = 0;
  TextPos p = cursor + step;
  // depth counts inner pairs still open and drops to -1 at the partner, where p stops. In
  // "(a(b)c)" from position 0, depth is 1 at position 2, 0 at 4 and -1 at 6. For quotes partner
  // equals c, and since partner is tested first, the next occurrence ends the search.
  while (depth >= 0 && p >= 0 && p < textLength()) {
    std::uint8_t here = charAt(p);
    if (here == partner)
      --depth;
    else if (here == c)
      ++depth;
    if (depth >= 0) p += step;
  }
  if (p >= 0 && p < textLength() && charAt(p) == partner) setCursorPos(p, selectMode);
}

void EditorView::insertLiteralKey() {
  // Only a running application has events to wait for.
  if (ui::Application::instance() == nullptr || owner == nullptr) return;
  ui::Event event;
  // Reading the event directly bypasses convertEvent, so a key that normally means a command
  // yields its character instead. Any event other than a key ends the wait with nothing inserted.
  do {
    getEvent(event);
  } while (event.what == ui::evNothing);
  if (event.what != ui::evKeyDown) return;
  char32_t c = event.key.ch;
  if (c == 0) c = static_cast<std::uint8_t>(event.key.keyCode & 0xFF);
  // A key without a character (a function key) inserts nothing.
  if (c == 0) return;
  std::string bytes = Utf8(c);
  // In overwrite mode the character at the cursor is selected so that the new one takes its place.
  // At the line's end nothing is selected, which spares the line break.
  if (!hasSelection() && overwriteMode && cursorPos() < lineEnd(cursorPos()))
    setSelection(cursorPos(), nextChar(cursorPos()), true);
  insertText(bytes, false);
}

// Walks back from the cursor to the first byte that is not a letter, then collects forward. With
// the cursor on the 'p' of "\alpha" the result is "\alpha", backslash included. It is empty when
// the cursor stands on a character that is neither a letter nor a backslash.
std::string EditorView::wordAtCursor() const {
  TextPos p = cursorPos();
  while (p > 0 && IsTeXLetter(charAt(p))) --p;
  std::string word;
  if (charAt(p) == '\\') {
    word += '\\';
    ++p;
  } else if (!IsTeXLetter(charAt(p)) && p < cursorPos()) {
    // The walk stopped on a separator before the word, such as a space, which must be skipped.
    ++p;
  }
  while (p < textLength() && IsTeXLetter(charAt(p))) word += static_cast<char>(charAt(p++));
  // A backslash followed by another character is a control symbol.
  if (word == "\\" && p < textLength()) word += buffer_.text(p, nextChar(p));
  return word;
}

void EditorView::helpOnWord() {
  std::string word = wordAtCursor();
  if (ui::Application* application = ui::Application::instance()) {
    ui::Event help = ui::Event::command(cmHelpContext, hcHelpIndex);
    application->handleEvent(help);
  }
  HelpWordHook(word);
}

TextPos EditorView::positionAt(ui::Point where) const {
  ui::Point local = makeLocal(where);
  local.x = std::clamp(local.x, 0, std::max(0, size.x - 1));
  local.y = std::clamp(local.y, 0, std::max(0, size.y - 1));
  TextPos line = lineNumberToPos(scrollOffset.y + local.y + 1);
  return posOfColumn(line, scrollOffset.x + local.x);
}

// Expects lines separated by a bare '\n' and converts them when the text uses another line break:
// "a\nb" goes in as four bytes, with '\r' before '\n'.
void EditorView::insertPasted(std::string_view text) {
  std::string bytes;
  if (lineBreak() == "\n") {
    bytes = text;
  } else {
    bytes.reserve(text.size() + static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')));
    for (char c : text) {
      if (c == '\n') bytes += '\r';
      bytes += c;
    }
  }
  lock();
  // Not insertText: a paste is not wrapped at the margin.
  insertBuffer(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), undoEnabled,
               false);
  trackCursor(false);
  unlock();
}

void EditorView::trackMouse(ui::Event& event, std::uint8_t selectMode) {
  if (event.mouse.doubleClick) selectMode |= smByLines;
  // Remembered now because mouseEvent overwrites the event during the loop.
  bool rightButton = (event.mouse.buttons & ui::mbRightButton) != 0;
  do {
    lock();
    // Scrolling is tied to the repeating event, one cell each time, so the view keeps moving while
    // the mouse is held still outside it.
    if (event.what == ui::evMouseAuto) {
      ui::Point local = makeLocal(event.mouse.where);
      int dx = local.x < 0 ? -1 : (local.x >= size.x ? 1 : 0);
      int dy = local.y < 0 ? -1 : (local.y >= size.y ? 1 : 0);
      if (dx != 0 || dy != 0) scrollTo(scrollOffset.x + dx, scrollOffset.y + dy);
    }
    setCursorPos(positionAt(event.mouse.where), selectMode);
    // The first pass places the cursor; from then on each position extends the selection from
    // there.
    selectMode |= smExtend;
    unlock();
    // Following the mouse needs the application's events.
  } while (ui::Application::instance() != nullptr && owner != nullptr &&
           mouseEvent(event, ui::evMouseMove | ui::evMouseAuto));
  // Posted after the loop, so the help command finds the cursor at the last mouse position.
  if (rightButton) putEvent(ui::Event::command(cmHelpOnWord));
}

void EditorView::setState(std::uint16_t aState, bool enable) {
  View::setState(aState, enable);
  if (aState & (ui::sfActive | ui::sfSelected | ui::sfFocused | ui::sfExposed)) awaken();
  if (aState & ui::sfActive) {
    if (enable && (config::settings().EditorFlags & config::kEditorFocusSetsCurrentFile)) {
      // A plain EditorView announces nothing, as the receiver is handed a FileEditor.
      if (auto* fileEditor = dynamic_cast<FileEditor*>(this))
        putEvent(ui::Event::command(cmEditorFocused, 0, fileEditor));
    }
    for (ui::View* peer : {static_cast<ui::View*>(hScrollBar), static_cast<ui::View*>(vScrollBar),
                           static_cast<ui::View*>(indicator)}) {
      if (peer == nullptr) continue;
      if (enable)
        peer->show();
      else
        peer->hide();
    }
    updateCommands();
  }
}

// Enables the commands that make sense in the present state. While the view is inactive the same
// calls disable them, which is why setState calls this on deactivation too.
void EditorView::updateCommands() {
  const bool active = getState(ui::sfActive);
  auto set = [active](std::uint16_t command, bool enable) {
    if (enable && active)
      enableCommand(command);
    else
      disableCommand(command);
  };
  set(ui::cmUndo, canUndo());
  set(cmRedo, canRedo());
  // The clipboard's own editor leaves cut, copy and paste as they were.
  if (!isClipboard()) {
    set(ui::cmCut, hasSelection());
    set(ui::cmCopy, hasSelection());
    // What counts for paste is a selection in the clipboard's editor; text there without one
    // leaves the command disabled.
    FileEditor* clipboard = Clipboard();
    set(ui::cmPaste, clipboard != nullptr && clipboard->hasSelection());
  }
  set(ui::cmClear, hasSelection());
  for (std::uint16_t command : {cmFindText, cmReplaceText, cmRepeatSearch, cmAskLine}) set(command, true);
}

}  // namespace editor
