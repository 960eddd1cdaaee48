#pragma once
// An EditorView is the text-editing view of the internal editor: one text
// in a gap buffer with a cursor, a selection, an undo history, ten
// bookmarks and the editing modes (overwrite, automatic indentation, word
// wrap at a right margin, TeX syntax colouring). The keyboard, the mouse,
// the search and the file editor all work through its operations.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editor/gap_buffer.h"
#include "editor/line_format.h"
#include "editor/undo_history.h"
#include "ui/scroll_bar.h"
#include "ui/view.h"

namespace editor {

class EditIndicator;
class FileEditor;

// Pending redraw work (the bits of pendingUpdate).
enum UpdateFlag : std::uint8_t {
  ufIndicator = 0x01,  // indicator and scroll bars only
  ufLine = 0x02,       // the cursor's line
  ufView = 0x04,       // the whole view
};

// How a cursor movement changes the selection (the bits of selectMode).
enum SelectMode : std::uint8_t {
  smExtend = 0x01,   // the selection follows the cursor from its anchor
  smByLines = 0x02,  // both ends are rounded to whole lines
};

// The column limit of the horizontal scroll range.
inline constexpr int kTextColumns = 256;

class EditorView : public ui::View {
 public:
  EditorView();  // for object streams; read() sets it up
  // A view on an empty text with a buffer of capacity bytes. Without a
  // buffer it stays an empty view that is not valid (request 0 was made).
  EditorView(const ui::Rect& bounds, ui::ScrollBar* hScrollBar, ui::ScrollBar* vScrollBar,
             EditIndicator* indicator, TextPos capacity);
  ~EditorView() override;

  // --- framework ---
  void changeBounds(const ui::Rect& bounds) override;
  void draw(ui::DrawContext& dc) override;
  bool opaque() const override { return true; }
  const ui::Palette& getPalette() const override;
  void handleEvent(ui::Event& event) override;
  void setState(std::uint16_t aState, bool enable) override;
  bool valid(std::uint16_t command) override;
  // Performs the update held back since the view was loaded from a stream
  // (its peers are known only once the whole group is read). Called by the
  // desktop after loading; the first event or state change does it too.
  void awaken() override;

  // --- overridable buffer management and command handling ---
  // Turns a key into an editor command through the key tables.
  virtual void convertEvent(ui::Event& event);
  virtual void doneBuffer();
  virtual bool initBuffer();
  // Puts the other editor's selection in place of this one's selection.
  virtual bool insertFrom(EditorView& other);
  // Makes room for a text (plus undo bytes) of newSize bytes.
  virtual bool setCapacity(TextPos newSize);
  // Enables the commands that apply while this editor is active.
  virtual void updateCommands();

  // --- reading the text ---
  const GapBuffer& buffer() const { return buffer_; }
  TextPos textLength() const { return buffer_.length(); }
  TextPos capacity() const { return buffer_.capacity(); }
  TextPos cursorPos() const { return buffer_.gapStart(); }
  std::uint8_t charAt(TextPos p) const { return buffer_.at(p); }
  TextPos lineStart(TextPos p) const { return buffer_.lineStart(p); }
  TextPos lineEnd(TextPos p) const { return buffer_.lineEnd(p); }
  TextPos nextChar(TextPos p) const { return buffer_.nextChar(p); }
  TextPos prevChar(TextPos p) const { return buffer_.prevChar(p); }
  TextPos nextLine(TextPos p) const { return buffer_.nextLine(p); }
  TextPos prevLine(TextPos p) const { return buffer_.prevLine(p); }
  TextPos nextWord(TextPos p) const;
  TextPos prevWord(TextPos p) const;
  int columnOf(TextPos lineStartPos, TextPos p) const { return buffer_.columnOf(lineStartPos, p); }
  TextPos posOfColumn(TextPos lineStartPos, int column) const {
    return buffer_.posOfColumn(lineStartPos, column);
  }
  TextPos lineNumberToPos(int n) const { return buffer_.lineNumberToPos(n); }
  // Blanks and tabs from p on, stopping at the cursor when p lies before it.
  TextPos indentWidth(TextPos p) const;
  bool hasSelection() const { return selectionStart != selectionEnd; }
  bool isClipboard() const;
  std::string text() const { return buffer_.text(); }
  std::string selectedText() const { return buffer_.text(selectionStart, selectionEnd); }
  int lineCount() const { return textExtent.y; }
  // The column the indicator shows (characters, tabs expanded), 0-based.
  int cursorCharColumn() const;

  // --- changing the text and the cursor ---
  // The text becomes the last n bytes of the buffer; everything else starts
  // afresh (cursor, selection, scroll, undo, Modified).
  void setTextLength(TextPos n);
  // Replaces the whole text (a convenience over setTextLength); false when
  // it does not fit.
  bool setText(std::string_view text);
  void setSelection(TextPos start, TextPos end, bool cursorAtStart);
  // Moves the cursor to p; selectMode (SelectMode bits) says how the
  // selection follows.
  void setCursorPos(TextPos p, std::uint8_t selectMode);
  // Inserts text in place of the selection as an undo step of its own (a
  // paste, a replacement, a macro).
  bool insertText(std::string_view text, bool selectInserted);
  bool insertBuffer(std::span<const std::uint8_t> bytes, bool recordUndo, bool selectInserted);
  // Deletes the selection as an undo step of its own.
  void deleteSelection();
  void deleteRange(TextPos start, TextPos end, bool keepSelection);
  // Inserts a line end (the text's own kind: CR LF or LF) and, with
  // automatic indentation, the current line's indentation; returns the
  // bytes inserted.
  TextPos newLine();
  // Takes back the newest change (the restored text selected, the cursor
  // where it stood) and makes a taken-back change again, back to the load
  // or the last save; Modified says whether the text differs from the
  // saved one afterwards.
  void undo();
  void redo();
  bool canUndo() const { return buffer_.hasUndo() || history_.canUndo(); }
  bool canRedo() const { return !buffer_.hasUndo() && history_.canRedo(); }
  // Ends the change being typed, so that the next one is a step of its own.
  void endUndoStep();
  const UndoHistory& undoHistory() const { return history_; }
  bool copyToClipboard();
  void cutToClipboard();
  void pasteFromClipboard();
  void clearSelection() { deleteSelection(); }
  void toggleOverwrite();
  void startBlock();
  void hideBlock();
  // Puts text pasted into the terminal in place of the selection, as one
  // change: as it stands, without automatic indentation, wrapping or key
  // commands; its line ends (LF) become the text's own.
  void insertPasted(std::string_view text);
  // Types one character (UTF-8 bytes) as a key press does.
  void typeCharacter(std::string_view character);
  // The TeX control word at the cursor (with its backslash), or the word
  // of letters there, for help.
  std::string wordAtCursor() const;

  // --- search (the search engine fills these in) ---
  void find();
  void replace();
  void repeatSearch();

  // --- display ---
  void scrollTo(int column, int line);
  void trackCursor(bool centre);
  bool cursorVisible() const;
  void lock() { ++updateLock; }
  void unlock();
  void update(std::uint8_t flags);
  // Bookmark n (0-9), as a text position.
  TextPos bookmark(int n) const { return buffer_.bookmarks[static_cast<std::size_t>(n)]; }
  void setBookmark(int n, TextPos p) { buffer_.bookmarks[static_cast<std::size_t>(n)] = p; }

  // --- state (names as in the desktop file's record) ---
  ui::ScrollBar* hScrollBar = nullptr;
  ui::ScrollBar* vScrollBar = nullptr;
  EditIndicator* indicator = nullptr;
  TextPos selectionStart = 0;
  TextPos selectionEnd = 0;
  ui::Point cursorCell;    // column (cells) and line of the cursor, 0-based
  ui::Point scrollOffset;  // first visible column and line
  ui::Point textExtent{kTextColumns, 1};  // column limit and line count
  int cacheLine = 0;       // a line whose start position is known
  TextPos cacheLinePos = 0;
  bool bufferValid = false;
  bool undoEnabled = true;
  bool overwriteMode = false;
  bool autoIndent = false;
  bool syntaxColouring = false;
  bool wordWrap = false;
  int rightMargin = 0;     // wrap limit in characters from the line start
  bool modified = false;
  bool blockMarking = false;
  std::uint8_t updateLock = 0;
  std::uint8_t pendingUpdate = 0;
  std::uint16_t prefixState = 0;

  // --- object streams ---
  std::uint16_t streamTypeId() const override;
  void write(ui::ObjectWriter& out) const override;
  bool read(ui::ObjectReader& in) override;

 protected:
  // Sets the editing modes from the editor flags and obtains the buffer.
  void setUp(TextPos initialCapacity);
  // Redraw work for the pending flags (called by unlock and update).
  void performUpdate();
  // The storage, for buffer management by derived editors.
  GapBuffer& storage() { return buffer_; }
  // Handles the editor's commands; false for a command it does not know.
  // centre may be set: the view then shows the cursor in its middle.
  bool handleCommand(ui::Event& event, bool& centre, std::uint8_t selectMode);

 protected:
  // The bookmarks a stream record brought, put back once the text is there.
  void restoreBookmarks();
  // A position read back from a record, made one of the text as it is now:
  // clamped to the text and moved back to the start of the character it
  // falls into (never between CR and LF, never inside a UTF-8 sequence),
  // since the file may have changed since it was stored.
  TextPos restoredPosition(TextPos stored) const;
  std::array<TextPos, kBookmarkCount> storedBookmarks_{};

 private:
  std::string lineBreak() const;
  // Insertion and deletion that extend the change being typed.
  bool typeText(std::string_view text, bool selectInserted);
  void deleteSelectionInPlace();
  // A recorded change begins: the redo steps go, and the saved state is
  // brought in line with Modified.
  void beginChange();
  // Modified may have been set or cleared from outside (a save, a text
  // kept from an earlier session): the saved state follows it.
  void noteSavedState();
  // Replaces from ... to by bytes without recording it, for undo and redo.
  bool replayChange(TextPos from, TextPos to, std::string_view bytes);
  // After an undo or redo: Modified from the saved state, the cursor in view.
  void replayDone();
  bool hasTeXComment(TextPos from, TextPos to) const;
  void wrapLine();
  // Breaks the line starting at line when it is longer than the margin;
  // the start of the new lower line, or -1.
  TextPos breakLine(TextPos line);
  // Joins the line after the one starting at line to it (reflow).
  bool joinFollowingLine(TextPos line);
  // Brings the cursor's line and column up to date after the cursor moved
  // from oldCursor.
  void setCursorLine(TextPos oldCursor);
  void moveLines(int count, std::uint8_t selectMode, bool scroll);
  void goToLine(int line, bool& centre);
  TextPos positionAt(ui::Point where) const;
  void matchBracket(int direction, std::uint8_t selectMode);
  void insertLiteralKey();
  void helpOnWord();
  void trackMouse(ui::Event& event, std::uint8_t selectMode);
  void drawRows(ui::DrawContext& dc, int firstRow, int count, TextPos linePos);
  void invalidateRows(int firstLine, int lastLine);

  GapBuffer buffer_;
  TextPos initialCapacity_ = 0;
  // The finished changes; the one being typed is kept in buffer_.
  UndoHistory history_;
  TextPos changeCursor_ = 0;  // the cursor as the change being typed began
  std::uint64_t savedState_ = UndoHistory::kNoState;
  bool replaying_ = false;
  // Formatted rows kept between draws, so that an edit inside one line
  // formats that line only.
  struct RowCache {
    std::vector<std::vector<ui::Cell>> rows;
    std::vector<bool> valid;
    ui::Point scrollOffset{-1, -1};
    ui::Point size{-1, -1};
    unsigned coloursVersion = 0;
    std::uint16_t plainColours = 0;
    bool syntaxColouring = false;
  };
  RowCache rowCache_;
  // Points of long lines where formatting and column counting can go on
  // (see FormatPoint), one per line, kept across scrolling and dropped
  // where the text changes before them; so typing far out in a long line
  // costs what the view shows of it, not the line.
  struct LinePoint {
    TextPos line = 0;  // where the line starts
    FormatPoint point;
  };
  struct LinePoints {
    std::vector<LinePoint> points;
    CharClassTable classes{};     // the syntax states were found with these
    bool syntaxColouring = false;
  };
  LinePoints linePoints_;
  // The known point of the line starting at line that lies at or before p
  // (or whose column is at most column), else the line start.
  FormatPoint pointAtOrBefore(TextPos line, TextPos p) const;
  FormatPoint pointAtOrBeforeColumn(TextPos line, int column) const;
  void rememberPoint(TextPos line, const FormatPoint& point);
  // Drops the points that a change of the text from p on makes wrong.
  void forgetPointsAfter(TextPos p);
  // The columns of p on the line starting at line.
  GapBuffer::Columns columnsAt(TextPos line, TextPos p) const;
  bool streamLocked_ = false;
  bool wrapping_ = false;
};

// The editor of the clipboard window, or nullptr.
FileEditor* Clipboard();
void SetClipboard(FileEditor* editor);

}  // namespace editor
