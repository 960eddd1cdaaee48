#pragma once
// A GapBuffer holds one text as raw bytes with a gap at the cursor, so that
// typing and deleting at the cursor move no text. It knows characters (UTF-8
// sequences), lines, words and columns, but nothing of the screen.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace editor {

// A text position: 0 ... length().
using TextPos = std::int32_t;

// The most bytes an editor holds: its text plus the bytes kept for undo
// (64 MiB). Every operation costs what it touches, not the whole text, so
// that a text of this size edits as quickly as a small one.
inline constexpr TextPos kMaxTextSize = 64 * 1024 * 1024;

// Tab stops lie at every multiple of this many columns.
inline constexpr int kTabWidth = 8;

inline constexpr int kBookmarkCount = 10;

// One character class per byte value (0x00 letters ... 0xA0 other).
using CharClassTable = std::array<std::uint8_t, 256>;
inline constexpr std::uint8_t kWordClassLetter = 0x00;
inline constexpr std::uint8_t kWordClassDigit = 0x10;
inline constexpr std::uint8_t kWordClassBlank = 0x20;

// The layout: text before the gap at storage[0 .. gapStart), then the gap,
// whose last undoDeleted bytes keep what the current undo step deleted,
// then the text after the gap up to the end of the storage. The cursor of
// an editor is always at the gap.
class GapBuffer {
 public:
  GapBuffer() = default;

  // --- storage ---
  TextPos capacity() const { return static_cast<TextPos>(storage_.size()); }
  TextPos length() const { return length_; }
  TextPos gapStart() const { return gapStart_; }
  TextPos gapLength() const { return capacity() - length_; }
  // Changes the storage size, keeping the text and the kept undo bytes;
  // false (nothing changed) when they would not fit.
  bool resize(TextPos newCapacity);
  // The last n bytes of the storage, where a whole new text is put before
  // takeText(n) makes it the text.
  std::span<std::uint8_t> tail(TextPos n);
  // The text becomes the last n bytes of the storage (n is clamped to the
  // capacity); the gap moves to 0, bookmarks and undo are cleared.
  void takeText(TextPos n);

  // --- reading ---
  // The byte at text position p (0 at or beyond the end).
  std::uint8_t at(TextPos p) const;
  // The storage index of text position p.
  TextPos physical(TextPos p) const { return p < gapStart_ ? p : p + gapLength(); }
  // The bytes of from ... to.
  std::string text(TextPos from, TextPos to) const;
  std::string text() const { return text(0, length_); }
  // The text in two pieces, before and after the gap.
  std::span<const std::uint8_t> beforeGap() const;
  std::span<const std::uint8_t> afterGap() const;

  // --- characters ---
  // Bytes of the character at p: a valid UTF-8 sequence is one character,
  // any other byte one of its own; CR LF is one unit. 0 at the end.
  TextPos charLength(TextPos p) const;
  // The character at p as a code point (an invalid byte gives its value).
  char32_t charValue(TextPos p) const;
  // Screen cells the character at p takes (2 for East Asian wide ones).
  int cellWidth(TextPos p) const;

  // --- movement ---
  TextPos lineStart(TextPos p) const;  // after the last LF before p, or 0
  TextPos lineEnd(TextPos p) const;    // the first LF at or after p, before its CR
  TextPos nextChar(TextPos p) const;
  TextPos prevChar(TextPos p) const;
  TextPos nextLine(TextPos p) const { return nextChar(lineEnd(p)); }
  TextPos prevLine(TextPos p) const { return lineStart(prevChar(lineStart(p))); }
  TextPos nextWord(TextPos p, const CharClassTable& classes) const;
  TextPos prevWord(TextPos p, const CharClassTable& classes) const;
  // Columns from lineStart to p in screen cells, a tab to the next stop.
  int columnOf(TextPos lineStart, TextPos p) const;
  // Columns counted in characters (a wide character counts one).
  int charColumnOf(TextPos lineStart, TextPos p) const;
  // Both kinds of column of p, counted on from a position of the same line
  // whose columns are known.
  struct Columns {
    int cells = 0;
    int chars = 0;
  };
  Columns advanceColumns(TextPos from, Columns known, TextPos p) const;
  // The character covering column (cells) of the line, or its end.
  TextPos posOfColumn(TextPos lineStart, int column) const;
  // Start of the 1-based line n; 0 for n <= 1; the text end beyond the last.
  TextPos lineNumberToPos(int n) const;
  // Number of blanks and tabs starting at p, stopping at limit.
  TextPos indentWidth(TextPos p, TextPos limit) const;
  // Number of LF bytes in from ... to.
  TextPos countLineEnds(TextPos from, TextPos to) const;
  // Whether from ... to holds an LF; looks no further than the first.
  bool hasLineEnd(TextPos from, TextPos to) const;
  // Number of characters in from ... to.
  TextPos countChars(TextPos from, TextPos to) const;
  // The position count characters after p (or the text end).
  TextPos advanceChars(TextPos p, TextPos count) const;

  // --- changing ---
  // Moves the gap (the cursor) to p; clears the undo record when it moves.
  void moveGap(TextPos p);
  // How many bytes of the selection start ... end an undo step must keep
  // when it is replaced (the gap is at one of its ends).
  TextPos undoBytesToKeep(TextPos start, TextPos end, bool recordUndo) const;
  // Replaces start ... end (the gap at one end) by bytes; the gap ends up
  // after them. The capacity must hold length + undo bytes of the result.
  // Bookmarks at or after the gap move with the text.
  void replace(TextPos start, TextPos end, std::span<const std::uint8_t> bytes, bool recordUndo);

  // --- undo (single step, kept in the gap) ---
  TextPos undoDeleted() const { return undoDeleted_; }
  TextPos undoInserted() const { return undoInserted_; }
  bool hasUndo() const { return undoDeleted_ != 0 || undoInserted_ != 0; }
  // The bytes the current step deleted, in text order.
  std::vector<std::uint8_t> keptUndoBytes() const;
  void clearUndo() { undoDeleted_ = undoInserted_ = 0; }

  // --- bookmarks ---
  // Positions that move with the text: a replacement shifts those behind
  // it, and those inside the replaced text go to its start.
  std::array<TextPos, kBookmarkCount> bookmarks{};
  // Further positions that move the same way, held by an operation while
  // it works (the cursor to come back to after a wrap, say).
  std::vector<TextPos> anchors;

 private:
  // The position of the first LF at or after p, or length().
  TextPos findLineFeed(TextPos p) const;
  // The position of the last LF before p, or -1.
  TextPos findLineFeedBefore(TextPos p) const;

  std::vector<std::uint8_t> storage_;
  TextPos length_ = 0;
  TextPos gapStart_ = 0;
  TextPos undoDeleted_ = 0;
  TextPos undoInserted_ = 0;
};

// The bytes of the UTF-8 character starting at s (1 for an invalid byte),
// with its code point in value; 0 for an empty s.
int DecodeCharacter(std::span<const std::uint8_t> s, char32_t& value);

}  // namespace editor
