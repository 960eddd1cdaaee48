/*
 * Holds a text as bytes in one block with a gap at the place of editing, so that repeated changes
 * there move little. Positions count text bytes only; reading maps them around the gap, and bulk
 * scans take the stretches before and behind it in turn. The last undoDeleted_ bytes of the gap
 * keep text removed in the undo step, so resize carries them along. To change text, make room,
 * bring the gap to an end of the selection, then call replace. Malformed UTF-8 counts as one-byte
 * characters, CR LF as one character.
 */
#include "editor/gap_buffer.h"

#include <algorithm>
#include <cstring>

#include "ui/char_width.h"

namespace editor {

namespace {

constexpr std::uint8_t kCR = '\r';
constexpr std::uint8_t kLF = '\n';
constexpr std::uint8_t kTab = '\t';

bool IsContinuation(std::uint8_t b) { return (b & 0xC0) == 0x80; }

// The valid range of the second byte of a sequence, by its lead byte;
// lead bytes outside C2 ... F4 start no sequence.
struct LeadByte {
  std::uint8_t first, last;  // lead bytes of this row
  int length;
  std::uint8_t secondLow, secondHigh;
};
// The rows do not overlap, so a lead byte matches at most one and DecodeCharacter can return from
// inside it. The narrowed second-byte ranges keep out overlong forms, surrogates and values above
// 10FFFF.
constexpr LeadByte kLeadBytes[] = {
    {0xC2, 0xDF, 2, 0x80, 0xBF}, {0xE0, 0xE0, 3, 0xA0, 0xBF}, {0xE1, 0xEC, 3, 0x80, 0xBF},
    {0xED, 0xED, 3, 0x80, 0x9F}, {0xEE, 0xEF, 3, 0x80, 0xBF}, {0xF0, 0xF0, 4, 0x90, 0xBF},
    {0xF1, 0xF3, 4, 0x80, 0xBF}, {0xF4, 0xF4, 4, 0x80, 0x8F},
};

bool IsWordClass(std::uint8_t charClass) {
  return charClass == kWordClassLetter || charClass == kWordClassDigit;
}

}  // namespace

// Returns the bytes used, and 0 only for an empty span. A malformed or truncated sequence uses one
// byte and yields that byte as its value, so callers always get past it. E2 82 AC gives 2, then
// 82, then 20AC (hex), with length 3.
int DecodeCharacter(std::span<const std::uint8_t> s, char32_t& value) {
  if (s.empty()) return 0;
  std::uint8_t lead = s[0];
  value = lead;
  if (lead < 0x80) return 1;
  for (const LeadByte& row : kLeadBytes) {
    if (lead < row.first || lead > row.last) continue;
    if (s.size() < static_cast<std::size_t>(row.length)) return 1;
    if (s[1] < row.secondLow || s[1] > row.secondHigh) return 1;
    for (int i = 2; i < row.length; ++i)
      if (!IsContinuation(s[static_cast<std::size_t>(i)])) return 1;
    char32_t c = lead & (0xFF >> (row.length + 1));
    for (int i = 1; i < row.length; ++i) c = (c << 6) | (s[static_cast<std::size_t>(i)] & 0x3F);
    value = c;
    return row.length;
  }
  return 1;
}

// --- storage ---

bool GapBuffer::resize(TextPos newCapacity) {
  // The kept undo bytes count as content here: a capacity that would cut into them is refused and
  // nothing changes.
  if (newCapacity < length_ + undoDeleted_) return false;
  TextPos tailLength = length_ - gapStart_ + undoDeleted_;
  TextPos oldCapacity = capacity();
  if (newCapacity > oldCapacity) {
    // Growing must come before the move, since the target lies in the new space. With capacity 10,
    // length 6, gap at 4 and one undo byte, the tail is 3 bytes, and growing to 16 moves bytes 7-9
    // to 13-15.
    storage_.resize(static_cast<std::size_t>(newCapacity));
    std::memmove(storage_.data() + newCapacity - tailLength, storage_.data() + oldCapacity - tailLength,
                 static_cast<std::size_t>(tailLength));
  } else if (newCapacity < oldCapacity) {
    // Shrinking goes the other way round: the tail must move down before the storage end is cut
    // off.
    std::memmove(storage_.data() + newCapacity - tailLength, storage_.data() + oldCapacity - tailLength,
                 static_cast<std::size_t>(tailLength));
    storage_.resize(static_cast<std::size_t>(newCapacity));
    storage_.shrink_to_fit();
  }
  return true;
}

std::span<std::uint8_t> GapBuffer::tail(TextPos n) {
  n = std::clamp<TextPos>(n, 0, capacity());
  return std::span<std::uint8_t>(storage_).last(static_cast<std::size_t>(n));
}

// Adopts the last n bytes of the storage, as written through tail(n), as the whole text. The gap
// then lies in front of it, and undo, bookmarks and anchors of the former text are dropped.
void GapBuffer::takeText(TextPos n) {
  length_ = std::clamp<TextPos>(n, 0, capacity());
  gapStart_ = 0;
  clearUndo();
  bookmarks.fill(0);
  anchors.clear();
}

// --- reading ---

std::uint8_t GapBuffer::at(TextPos p) const {
  if (p < 0 || p >= length_) return 0;
  return storage_[static_cast<std::size_t>(physical(p))];
}

std::string GapBuffer::text(TextPos from, TextPos to) const {
  from = std::clamp<TextPos>(from, 0, length_);
  to = std::clamp<TextPos>(to, from, length_);
  std::string out;
  out.reserve(static_cast<std::size_t>(to - from));
  auto append = [&](TextPos a, TextPos b) {  // physical range
    if (a < b) out.append(reinterpret_cast<const char*>(storage_.data() + a), static_cast<std::size_t>(b - a));
  };
  // The range splits at the gap, and an empty half appends nothing. With gapStart_ 4 and a gap of
  // 6, text(2, 7) copies physical bytes 2-3 and 10-12.
  append(from, std::min(to, gapStart_));
  append(std::max(from, gapStart_) + gapLength(), to + gapLength());
  return out;
}

std::span<const std::uint8_t> GapBuffer::beforeGap() const {
  return std::span<const std::uint8_t>(storage_).first(static_cast<std::size_t>(gapStart_));
}

std::span<const std::uint8_t> GapBuffer::afterGap() const {
  return std::span<const std::uint8_t>(storage_).last(static_cast<std::size_t>(length_ - gapStart_));
}

// --- characters ---

TextPos GapBuffer::charLength(TextPos p) const {
  if (p < 0 || p >= length_) return 0;
  std::uint8_t b = at(p);
  if (b < 0x80) return (b == kCR && p + 1 < length_ && at(p + 1) == kLF) ? 2 : 1;
  std::uint8_t bytes[4];
  TextPos n = std::min<TextPos>(4, length_ - p);
  for (TextPos i = 0; i < n; ++i) bytes[i] = at(p + i);
  char32_t value;
  return DecodeCharacter(std::span<const std::uint8_t>(bytes, static_cast<std::size_t>(n)), value);
}

char32_t GapBuffer::charValue(TextPos p) const {
  if (p < 0 || p >= length_) return 0;
  std::uint8_t bytes[4];
  TextPos n = std::min<TextPos>(4, length_ - p);
  for (TextPos i = 0; i < n; ++i) bytes[i] = at(p + i);
  char32_t value = 0;
  DecodeCharacter(std::span<const std::uint8_t>(bytes, static_cast<std::size_t>(n)), value);
  return value;
}

int GapBuffer::cellWidth(TextPos p) const {
  std::uint8_t b = at(p);
  if (b < 0x80) return 1;
  return ui::CharacterCells(charValue(p));
}

// --- movement ---

TextPos GapBuffer::findLineFeed(TextPos p) const {
  p = std::clamp<TextPos>(p, 0, length_);
  if (p == length_) return length_;
  const std::uint8_t* data = storage_.data();
  if (p < gapStart_) {
    // A hit before the gap is already a text position; one behind it, found below, must have the
    // gap length taken off. Without a hit the result is length_.
    if (const void* at = std::memchr(data + p, kLF, static_cast<std::size_t>(gapStart_ - p)))
      return static_cast<TextPos>(static_cast<const std::uint8_t*>(at) - data);
    p = gapStart_;
  }
  const TextPos gap = gapLength();
  if (const void* at = std::memchr(data + p + gap, kLF, static_cast<std::size_t>(length_ - p)))
    return static_cast<TextPos>(static_cast<const std::uint8_t*>(at) - data) - gap;
  return length_;
}

TextPos GapBuffer::findLineFeedBefore(TextPos p) const {
  p = std::clamp<TextPos>(p, 0, length_);
  if (p == 0) return -1;
  const std::uint8_t* data = storage_.data();
  if (p > gapStart_) {
    const TextPos gap = gapLength();
    if (const void* at = memrchr(data + gapStart_ + gap, kLF, static_cast<std::size_t>(p - gapStart_)))
      return static_cast<TextPos>(static_cast<const std::uint8_t*>(at) - data) - gap;
    p = gapStart_;
  }
  if (const void* at = memrchr(data, kLF, static_cast<std::size_t>(p)))
    return static_cast<TextPos>(static_cast<const std::uint8_t*>(at) - data);
  // -1 stands for a line feed just before the text, so that lineStart gives 0 on the first line.
  return -1;
}

TextPos GapBuffer::lineStart(TextPos p) const { return findLineFeedBefore(p) + 1; }

TextPos GapBuffer::lineEnd(TextPos p) const {
  p = findLineFeed(p);
  // The CR of a CR LF pair belongs to the line end. A CR at the very end of the text, with no line
  // feed after it, stays part of the line.
  if (p < length_ && p > 0 && at(p - 1) == kCR) --p;
  return p;
}

TextPos GapBuffer::nextChar(TextPos p) const {
  if (p >= length_) return length_;
  return p + charLength(std::max<TextPos>(p, 0));
}

TextPos GapBuffer::prevChar(TextPos p) const {
  if (p <= 1) return 0;
  p = std::min(p, length_);
  if (at(p - 1) == kLF && at(p - 2) == kCR) return p - 2;
  // The character ending at p starts at the nearest byte that is no
  // continuation byte, when the sequence it starts ends exactly at p;
  // otherwise the byte before p is a character of its own.
  for (TextPos k = 1; k <= 4 && p - k >= 0; ++k) {
    // After E2 82 AC, k = 3 reaches the lead byte, whose length 3 matches. After 'a' 82, k = 2
    // reaches 'a' with length 1, so only the stray byte is stepped over.
    if (IsContinuation(at(p - k))) continue;
    if (charLength(p - k) == k) return p - k;
    break;
  }
  return p - 1;
}

// From a word it passes the rest of the word, otherwise one character, and then any blanks. In
// "foo, bar", with the usual classes, 0 leads to 3 (the comma) and 3 to 5.
TextPos GapBuffer::nextWord(TextPos p, const CharClassTable& classes) const {
  if (p >= length_) return length_;
  if (!IsWordClass(classes[at(p)])) {
    p = nextChar(p);
  } else {
    while (p < length_ && IsWordClass(classes[at(p)])) p = nextChar(p);
  }
  while (p < length_ && classes[at(p)] == kWordClassBlank) p = nextChar(p);
  return p;
}

// Unlike nextWord, this does not stop at punctuation: in "foo, bar" 5 leads straight to 0.
TextPos GapBuffer::prevWord(TextPos p, const CharClassTable& classes) const {
  while (p > 0 && !IsWordClass(classes[at(prevChar(p))])) p = prevChar(p);
  while (p > 0 && IsWordClass(classes[at(prevChar(p))])) p = prevChar(p);
  return p;
}

namespace {

// A column already on a tab stop moves on a full kTabWidth.
int NextTabStop(int column) { return (column / kTabWidth + 1) * kTabWidth; }

}  // namespace

// known holds the columns already reached at from, so a caller can go on from an earlier result.
// Cells and characters are kept apart because a wide character adds more than one cell but one
// character, and tabs then land differently.
GapBuffer::Columns GapBuffer::advanceColumns(TextPos from, Columns known, TextPos p) const {
  const TextPos limit = std::min(p, length_);
  for (TextPos q = from; q < limit; q = nextChar(q)) {
    // Most of a line is plain ASCII, a cell and a column per byte: such a
    // run is counted along the storage, up to the gap at most.
    TextPos run = 0;
    if (q >= 0) {
      // Storage is contiguous only up to the gap, so the run ends there. The character behind the
      // gap takes the general path below, and the next round scans on. CR is left out of runs
      // because CR LF must count once.
      const TextPos runEnd = q < gapStart_ ? std::min(limit, gapStart_) : limit;
      const std::uint8_t* bytes = storage_.data() + physical(q);
      while (q + run < runEnd && bytes[run] < 0x80 && bytes[run] != kTab && bytes[run] != kCR) ++run;
    }
    known.cells += run;
    known.chars += run;
    q += run;
    if (q >= limit) break;
    if (at(q) == kTab) {
      known.cells = NextTabStop(known.cells);
      known.chars = NextTabStop(known.chars);
    } else {
      known.cells += cellWidth(q);
      known.chars += 1;
    }
  }
  return known;
}

int GapBuffer::columnOf(TextPos lineStartPos, TextPos p) const { return advanceColumns(lineStartPos, {}, p).cells; }

int GapBuffer::charColumnOf(TextPos lineStartPos, TextPos p) const {
  return advanceColumns(lineStartPos, {}, p).chars;
}

TextPos GapBuffer::posOfColumn(TextPos lineStartPos, int column) const {
  TextPos end = lineEnd(lineStartPos);
  int current = 0;
  for (TextPos q = lineStartPos; q < end; q = nextChar(q)) {
    current = at(q) == kTab ? NextTabStop(current) : current + cellWidth(q);
    // Gives the character that covers the column: with 'a' followed by a two-cell character,
    // columns 1 and 2 both give position 1. Columns past the line give its end.
    if (column < current) return q;
  }
  return end;
}

// Lines count from 1. A smaller n gives 0, one past the last line gives length_.
TextPos GapBuffer::lineNumberToPos(int n) const {
  TextPos p = 0;
  for (int line = 1; line < n; ++line) {
    p = findLineFeed(p);
    if (p >= length_) return length_;
    ++p;
  }
  return p;
}

TextPos GapBuffer::indentWidth(TextPos p, TextPos limit) const {
  limit = std::min(limit, length_);
  TextPos q = p;
  while (q < limit && (at(q) == ' ' || at(q) == kTab)) ++q;
  return std::max<TextPos>(q - p, 0);
}

TextPos GapBuffer::countLineEnds(TextPos from, TextPos to) const {
  from = std::clamp<TextPos>(from, 0, length_);
  to = std::clamp<TextPos>(to, from, length_);
  auto count = [&](TextPos a, TextPos b) -> TextPos {  // physical range
    if (a >= b) return 0;
    // Blocks of 16 bytes are counted without a branch per byte, which the
    // compiler turns into a few vector instructions.
    constexpr TextPos kBlock = 16;
    const std::uint8_t* bytes = storage_.data();
    TextPos lineEnds = 0;
    for (; b - a >= kBlock; a += kBlock) {
      // At most 16 per block, so a byte cannot overflow.
      std::uint8_t inBlock = 0;
      for (TextPos i = 0; i < kBlock; ++i) inBlock = static_cast<std::uint8_t>(inBlock + (bytes[a + i] == kLF));
      lineEnds += inBlock;
    }
    for (; a < b; ++a) lineEnds += bytes[a] == kLF;
    return lineEnds;
  };
  return count(from, std::min(to, gapStart_)) + count(std::max(from, gapStart_) + gapLength(), to + gapLength());
}

// Expects to within the text, since findLineFeed answers length_ when it finds nothing.
bool GapBuffer::hasLineEnd(TextPos from, TextPos to) const { return from < to && findLineFeed(from) < to; }

TextPos GapBuffer::countChars(TextPos from, TextPos to) const {
  TextPos count = 0;
  for (TextPos q = from; q < to && q < length_; q = nextChar(q)) ++count;
  return count;
}

TextPos GapBuffer::advanceChars(TextPos p, TextPos count) const {
  for (; count > 0 && p < length_; --count) p = nextChar(p);
  return p;
}

// --- changing ---

void GapBuffer::moveGap(TextPos p) {
  p = std::clamp<TextPos>(p, 0, length_);
  if (p == gapStart_) return;
  // Undo goes first because the moved text overwrites or displaces the kept bytes at the end of
  // the gap.
  clearUndo();
  std::uint8_t* data = storage_.data();
  TextPos gap = gapLength();
  if (p < gapStart_)
    std::memmove(data + p + gap, data + p, static_cast<std::size_t>(gapStart_ - p));
  else
    std::memmove(data + gapStart_, data + gapStart_ + gap, static_cast<std::size_t>(p - gapStart_));
  gapStart_ = p;
}

TextPos GapBuffer::undoBytesToKeep(TextPos start, TextPos end, bool recordUndo) const {
  TextPos selected = end - start;
  if (!recordUndo) return 0;
  if (gapStart_ == start) return selected;
  // The text this step inserted ends at the gap, so it is the last part of the selection and need
  // not be kept. With 5 bytes selected and 3 inserted, the first 2 are kept.
  return selected > undoInserted_ ? selected - undoInserted_ : 0;
}

// The gap must already start at start or end, and the capacity must hold the new text plus all
// kept undo bytes; neither is checked here.
void GapBuffer::replace(TextPos start, TextPos end, std::span<const std::uint8_t> bytes, bool recordUndo) {
  TextPos selected = end - start;
  TextPos keep = undoBytesToKeep(start, end, recordUndo);
  if (!recordUndo) clearUndo();
  std::uint8_t* data = storage_.data();
  if (gapStart_ == end && selected > 0) {
    // The selection lies before the gap: the part this undo step did not
    // insert itself goes in front of the bytes kept already.
    if (keep > 0) {
      TextPos gapEnd = gapStart_ + gapLength();
      std::memmove(data + gapEnd - undoDeleted_ - keep, data + start, static_cast<std::size_t>(keep));
    }
    // Takes off the inserted bytes now deleted again: with 3 inserted and 2 of them selected, 1
    // remains.
    if (recordUndo) undoInserted_ = std::max<TextPos>(0, undoInserted_ - (selected - keep));
    gapStart_ = start;
  }
  // A selection after the gap joins the end of the gap by itself: the gap
  // grows over it, right behind the bytes kept there.
  length_ -= selected;

  TextPos inserted = static_cast<TextPos>(bytes.size());
  TextPos delta = inserted - selected;
  // Replacing 10-14 by 6 bytes moves a mark at 14 to 16 and one at 12 to 10, and leaves one at 10.
  // For a pure insertion start equals end, so a mark there ends up behind the new text.
  auto follow = [&](TextPos& mark) {
    if (mark >= end)
      mark += delta;
    else if (mark > start)
      mark = start;
  };
  for (TextPos& mark : bookmarks) follow(mark);
  for (TextPos& mark : anchors) follow(mark);

  if (inserted > 0) std::memmove(data + gapStart_, bytes.data(), bytes.size());
  gapStart_ += inserted;
  length_ += inserted;
  if (recordUndo) {
    undoDeleted_ += keep;
    undoInserted_ += inserted;
  }
}

// The bytes come out in text order, because replace puts earlier text in front of those kept and
// later text behind them.
std::vector<std::uint8_t> GapBuffer::keptUndoBytes() const {
  TextPos gapEnd = gapStart_ + gapLength();
  return std::vector<std::uint8_t>(storage_.begin() + (gapEnd - undoDeleted_), storage_.begin() + gapEnd);
}

}  // namespace editor
