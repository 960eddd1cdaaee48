#define NCURSES_WIDECHAR 1
#include "ui/screen_writer.h"

#include <curses.h>
// curses defines these as macros; here they name other things.
#undef move
#undef clear
#undef erase
#undef timeout
#undef refresh

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cwchar>
#include <unordered_map>

namespace ui {

namespace {

// A cell whose content on the terminal is not known; no frame holds it, so
// it differs from every cell a frame asks for.
constexpr Cell kUnknownCell{0x110001, 0};
// A colour the terminal may show after its normal rendition was set.
constexpr short kColourNotKnown = -2;

// Runs of at least this many equal cells go out as one repeated character.
constexpr int kMinRepeat = 6;
// Runs of at least this many blanks are erased rather than written.
constexpr int kMinErase = 12;
// What moving the cursor and changing the rendition take, about, in
// bytes: for weighing a shift against writing the cells it would spare.
constexpr int kMoveBytes = 5;
constexpr int kRenditionBytes = 5;
// The widest shift looked for, in cells.
constexpr int kMaxShift = 16;
// Cells of unchanged text written again rather than moved over, at most.
constexpr int kMaxOverwrite = 8;

// PC colour numbers (black, blue, green, cyan, red, magenta, brown, grey)
// as the ANSI colour capabilities number them.
constexpr short kAnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

bool IsFiller(const Cell& c) { return c.ch == kWideCharFiller; }

// Whether the cell at x starts a character that takes this cell and the next.
bool StartsWide(const Cell* row, int width, int x) {
  return x + 1 < width && !IsFiller(row[x]) && IsFiller(row[x + 1]);
}

// Whether the cell at x is the right half of a wide character.
bool IsRightHalf(const Cell* row, int width, int x) { return x > 0 && StartsWide(row, width, x - 1); }

// Whether the terminal shows something else at x for want than for have:
// a cell shows differently when it or the pairing with its neighbours
// (a wide character and its filler) changed.
bool Differs(const Cell* want, const Cell* have, int width, int x) {
  return want[x] != have[x] || StartsWide(want, width, x) != StartsWide(have, width, x) ||
         IsRightHalf(want, width, x) != IsRightHalf(have, width, x);
}

// Appends the combining marks of c that the terminal draws on the character
// before them (a mark it would give a cell of its own is left out, so that
// the columns after it stay where they are).
void AppendMarks(const Cell& c, std::string& out) {
  for (char32_t mark : c.marks)
    if (mark != 0 && mark <= 0x10FFFF && wcwidth(static_cast<wchar_t>(mark)) == 0) appendUtf8(out, mark);
}

// Appends the text that shows the character at x of row; returns the cells it takes.
int AppendGlyph(const Cell* row, int width, int x, std::string& out) {
  const Cell& c = row[x];
  // A filler that follows no wide character is a blank.
  if (IsFiller(c)) {
    out += ' ';
    return 1;
  }
  if (!StartsWide(row, width, x)) {
    wchar_t narrow = displayChar(c.ch, 1);
    appendUtf8(out, static_cast<char32_t>(narrow));
    if (narrow != L'?') AppendMarks(c, out);
    return 1;
  }
  // A wide character the terminal cannot show in two cells leaves two
  // stand-ins, so that the columns after it stay where they are.
  wchar_t wide = displayChar(c.ch, 2);
  if (wide == L'?') {
    out += "??";
  } else {
    appendUtf8(out, static_cast<char32_t>(wide));
    AppendMarks(c, out);
  }
  return 2;
}

// Filling in a capability's parameters interprets its text each time, and
// a frame asks for the same few sequences (a move to this column, that
// colour) again and again: each is made once and kept. A capability that
// keeps values between uses (%P) is filled in afresh each time.
std::string Filled(const std::string& capability, int count, int a, int b) {
  if (capability.empty()) return {};
  auto fill = [&] {
    const char* text = count == 1 ? tiparm(capability.c_str(), a) : tiparm(capability.c_str(), a, b);
    return std::string(text != nullptr ? text : "");
  };
  if (capability.find("%P") != std::string::npos) return fill();
  // Never destroyed: the terminal is given back from exit handlers, after
  // the destructors of statics have run.
  static auto& kept = *new std::unordered_map<std::string, std::string>;
  constexpr std::size_t kMostKept = 8192;
  std::string key = capability;
  key.append(reinterpret_cast<const char*>(&a), sizeof a);
  if (count == 2) key.append(reinterpret_cast<const char*>(&b), sizeof b);
  auto found = kept.find(key);
  if (found != kept.end()) return found->second;
  if (kept.size() >= kMostKept) kept.clear();
  return kept.emplace(std::move(key), fill()).first->second;
}

std::string WithParameters(const std::string& capability, int a) { return Filled(capability, 1, a, 0); }

std::string WithParameters(const std::string& capability, int a, int b) { return Filled(capability, 2, a, b); }

// The capability for `count` cells: the one-cell form when there is one
// and one cell is asked for, else the counted form, else the one-cell
// form repeated.
std::string Counted(const std::string& many, const std::string& one, int count) {
  if (count == 1 && !one.empty()) return one;
  if (!many.empty()) return WithParameters(many, count);
  std::string out;
  for (int i = 0; i < count; ++i) out += one;
  return out;
}

int CursorVisibility(const ScreenBuffer& frame) {
  Point p = frame.cursor;
  bool inside = p.x >= 0 && p.y >= 0 && p.x < frame.width() && p.y < frame.height();
  if (!inside || frame.cursorShape == CursorShape::kHidden) return 0;
  return frame.cursorShape == CursorShape::kBlock ? 2 : 1;
}

const Cell* RowOf(const ScreenBuffer& frame, int y) {
  return &frame.cells()[static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.width())];
}

// The attribute that most blank cells of the frame have: clearing the
// screen in it leaves the fewest cells to write.
std::uint8_t MostCommonBlankAttr(const ScreenBuffer& frame) {
  int count[256] = {};
  for (const Cell& c : frame.cells())
    if (c.ch == U' ') ++count[c.attr];
  return static_cast<std::uint8_t>(std::max_element(std::begin(count), std::end(count)) - std::begin(count));
}

}  // namespace

// ---------------------------------------------------------------------------
// Renditions and characters.

bool rendersColours(int colours) { return colours >= 8; }

RenditionTable makeRenditions(int colours, int pairs, bool ansiOrder) {
  RenditionTable table{};
  if (!rendersColours(colours)) {
    for (int a = 0; a < 256; ++a) {
      int fg = a & 0x0F, bg = (a >> 4) & 0x07;
      Rendition& r = table[static_cast<std::size_t>(a)];
      r.reverse = bg != 0;
      r.bold = (fg & 0x08) != 0;
      r.underline = fg == 1 && bg == 0;
    }
    return table;
  }
  bool sixteen = colours >= 16;
  // With 16 colours and pairs enough, bit 7 lights the background (as on a
  // PC with blinking switched off); otherwise it is ignored. With 8
  // foreground colours a bright one is shown bold.
  int backgrounds = (sixteen && pairs > 256) ? 16 : 8;
  int foregrounds = (sixteen && pairs > 16 * backgrounds) ? 16 : 8;
  auto colour = [ansiOrder](int pc, int available) {
    short c = ansiOrder ? kAnsiColour[pc & 7] : static_cast<short>(pc & 7);
    return static_cast<short>((pc & 8) && available == 16 ? c + 8 : c);
  };
  for (int a = 0; a < 256; ++a) {
    int fg = a & 0x0F;
    int bg = (a >> 4) & (backgrounds - 1);
    Rendition& r = table[static_cast<std::size_t>(a)];
    r.foreground = colour(fg, foregrounds);
    r.background = colour(bg, backgrounds);
    r.bold = foregrounds == 8 && (fg & 0x08) != 0;
  }
  return table;
}

wchar_t displayChar(char32_t c, int cells) {
  if (c == 0) return L' ';
  if (c < 0x20 || (c >= 0x7F && c < 0xA0) || c > 0x10FFFF) return L'?';
  auto w = static_cast<wchar_t>(c);
  return wcwidth(w) == cells ? w : L'?';
}

// ---------------------------------------------------------------------------
// The writer.

ScreenWriter::ScreenWriter() : ScreenWriter(TerminalCapabilities{}, RenditionTable{}) {}

ScreenWriter::ScreenWriter(TerminalCapabilities capabilities, const RenditionTable& renditions)
    : caps_(std::move(capabilities)), renditions_(renditions) {
  auto bytes = [](const std::string& many, const std::string& one) {
    std::vector<int> table(kMaxShift + 1, 0);
    for (int k = 1; k <= kMaxShift; ++k) table[static_cast<std::size_t>(k)] = static_cast<int>(Counted(many, one, k).size());
    return table;
  };
  insertCellBytes_ = bytes(caps_.insertChars, caps_.insertChar);
  deleteCellBytes_ = bytes(caps_.deleteChars, caps_.deleteChar);
}

void ScreenWriter::reset(Point size) {
  size_ = {std::max(size.x, 0), std::max(size.y, 0)};
  shown_.assign(static_cast<std::size_t>(size_.x) * static_cast<std::size_t>(size_.y), kUnknownCell);
  unknownRow_.assign(static_cast<std::size_t>(size_.x), kUnknownCell);
  shownHashes_.assign(static_cast<std::size_t>(size_.y), 0);
  shownHashKnown_.assign(static_cast<std::size_t>(size_.y), 0);
  screenKnown_ = false;
  cursorKnown_ = false;
  renditionKnown_ = false;
  visibility_ = -1;
  seenFrame_ = 0;
}

bool ScreenWriter::mayDiffer(const ScreenBuffer& frame, int y) const {
  return frame.id() != seenFrame_ || frame.rowChangedSince(y, seenStamp_);
}

void ScreenWriter::write(const ScreenBuffer& frame, std::string& out) {
  if (size_.x == 0 || size_.y == 0) return;
  const ScreenBuffer* target = &frame;
  ScreenBuffer fitted;
  if (frame.size() != size_) {
    fitted = frame;
    fitted.resize(size_.x, size_.y);
    target = &fitted;
  }
  const std::uint64_t stamp = target->look();
  // A cursor that goes away goes first, so that it is not seen moving.
  if (CursorVisibility(*target) == 0 && visibility_ != 0) {
    out += caps_.cursorHidden;
    visibility_ = 0;
  }
  if (!screenKnown_) {
    repaint(*target, out);
  } else {
    // Once rows moved on the terminal, any row may differ.
    if (shiftRows(*target, out)) seenFrame_ = 0;
    for (int y = 0; y < size_.y; ++y) {
      if (!mayDiffer(*target, y)) continue;
      const Cell* want = RowOf(*target, y);
      if (std::equal(want, want + size_.x, shownRow(y))) continue;
      shiftRow(want, y, out);
      writeRow(want, y, out);
      shownHashKnown_[static_cast<std::size_t>(y)] = 0;
    }
  }
  placeCursor(*target, out);
  // A fitted copy goes away: the next frame is compared whole.
  seenFrame_ = target == &frame ? frame.id() : 0;
  seenStamp_ = stamp;
  lastCursor_ = target->cursor;
  lastCursorShape_ = target->cursorShape;
}

ScreenBuffer ScreenWriter::shown() const {
  ScreenBuffer frame(size_.x, size_.y);
  for (int y = 0; y < size_.y; ++y) {
    const Cell* row = &shown_[static_cast<std::size_t>(y) * static_cast<std::size_t>(size_.x)];
    for (int x = 0; x < size_.x; ++x)
      if (row[x] != kUnknownCell) frame.put(x, y, row[x]);
  }
  frame.cursor = lastCursor_;
  frame.cursorShape = lastCursorShape_;
  return frame;
}

void ScreenWriter::release(std::string& out) {
  out += caps_.normal;
  out += caps_.defaultColours;
  out += WithParameters(caps_.cursorAddress, size_.y - 1, 0);
  if (visibility_ != 1) out += caps_.cursorNormal;
  reset(size_);
}

void ScreenWriter::repaint(const ScreenBuffer& frame, std::string& out) {
  std::fill(shown_.begin(), shown_.end(), kUnknownCell);
  forgetRowHashes();
  // Rows are inserted and deleted over the whole screen.
  if (!caps_.scrollRegion.empty()) {
    out += WithParameters(caps_.scrollRegion, 0, size_.y - 1);
    cursorKnown_ = false;
  }
  if (!caps_.clearScreen.empty()) {
    // Cleared in the rendition of the most common blank, those blanks
    // need not be written; otherwise the cleared cells are written over.
    std::uint8_t attr = MostCommonBlankAttr(frame);
    // Clearing moves the cursor home.
    bool clearsToBlanks = erasable(attr) && caps_.movesInRendition;
    if (clearsToBlanks) {
      setRendition(attr, out);
    } else {
      setNormalRendition(out);
    }
    out += caps_.clearScreen;
    cursor_ = {0, 0};
    cursorKnown_ = true;
    if (clearsToBlanks) std::fill(shown_.begin(), shown_.end(), Cell{U' ', attr});
  }
  screenKnown_ = true;
  for (int y = 0; y < size_.y; ++y) writeRow(RowOf(frame, y), y, out);
}

void ScreenWriter::writeRow(const Cell* want, int y, std::string& out) {
  const Cell* have = shownRow(y);
  int x = 0;
  while (x < size_.x) {
    if (!Differs(want, have, size_.x, x)) {
      ++x;
      continue;
    }
    // A wide character is written whole.
    if (IsRightHalf(want, size_.x, x)) --x;
    x = writeAt(want, x, y, out);
  }
}

// Sends the character at x of the row and, where that is shorter, the run
// of equal cells that starts there. Returns the column after what it sent.
int ScreenWriter::writeAt(const Cell* want, int x, int y, std::string& out) {
  const int width = size_.x;
  const Cell* have = shownRow(y);
  const Cell& c = want[x];
  int cells = StartsWide(want, width, x) ? 2 : 1;
  bool scrollsAtBottomRight = y == size_.y - 1 && caps_.autoMargins && !caps_.lateWrap;
  if (scrollsAtBottomRight && x + cells == width) {
    writeBottomRightCell(want, out);
    return width;
  }
  moveTo(x, y, want, out);

  int run = 1;
  while (x + run < width && want[x + run] == c) ++run;
  bool blank = c.ch == U' ' && !c.hasMarks();
  if (blank && x + run == width && !caps_.clearToLineEnd.empty() && erasable(c.attr)) {
    setRendition(c.attr, out);
    out += caps_.clearToLineEnd;
    noteWritten(want, x, run, y);
    cursor_.x = x;  // erasing leaves the cursor where it is
    cursorKnown_ = true;
    return width;
  }
  // A repeated run must not take the last cell of a wide character that
  // follows it, nor the bottom right cell that is written apart.
  int repeat = run;
  if (x + repeat < width && IsFiller(want[x + repeat])) --repeat;
  if (scrollsAtBottomRight && x + repeat == width) --repeat;
  if (repeat >= kMinRepeat && !caps_.repeatChar.empty() && c.ch >= 0x20 && c.ch < 0x7F &&
      !c.hasMarks()) {
    setRendition(c.attr, out);
    out += WithParameters(caps_.repeatChar, static_cast<int>(c.ch), repeat);
    noteWritten(want, x, repeat, y);
    return x + repeat;
  }
  // An erase that ended inside a wide character would not end there.
  int erase = run;
  if (x + erase < width && IsRightHalf(have, width, x + erase)) --erase;
  if (blank && erase >= kMinErase && !caps_.eraseChars.empty() && erasable(c.attr)) {
    setRendition(c.attr, out);
    out += WithParameters(caps_.eraseChars, erase);
    noteWritten(want, x, erase, y);
    cursor_.x = x;
    cursorKnown_ = true;
    return x + erase;
  }
  setRendition(c.attr, out);
  cells = AppendGlyph(want, width, x, out);
  noteWritten(want, x, cells, y);
  return x + cells;
}

// The last character of the bottom row on a terminal that scrolls when
// the bottom right cell is written: it is written one cell further left
// and pushed into place by inserting a cell before it; then the character
// of that cell is written again.
void ScreenWriter::writeBottomRightCell(const Cell* want, std::string& out) {
  const int width = size_.x, y = size_.y - 1;
  Cell* have = shownRow(y);
  int start = IsRightHalf(want, width, width - 1) ? width - 2 : width - 1;
  bool canInsert = !caps_.insertChar.empty() || !caps_.insertChars.empty();
  if (start < 2 || !canInsert) {
    // Nothing shows it without scrolling: it stays as it is.
    std::copy(want + start, want + width, have + start);
    return;
  }
  bool damagesLeft = IsRightHalf(have, width, start - 1);
  moveTo(start - 1, y, want, out);
  setRendition(want[start].attr, out);
  AppendGlyph(want, width, start, out);
  cursor_.x = width - 1;
  moveTo(start - 1, y, want, out);
  out += Counted(caps_.insertChars, caps_.insertChar, 1);
  std::copy(want + start, want + width, have + start);
  have[start - 1] = kUnknownCell;
  if (damagesLeft) have[start - 2] = kUnknownCell;
  int before = IsRightHalf(want, width, start - 1) ? start - 2 : start - 1;
  moveTo(before, y, want, out);
  setRendition(want[before].attr, out);
  int cells = AppendGlyph(want, width, before, out);
  noteWritten(want, before, cells, y);
}

// Records that the cells [x, x + cells) of row y now show what want holds
// there and that the cursor went past them.
void ScreenWriter::noteWritten(const Cell* want, int x, int cells, int y) {
  const int width = size_.x;
  Cell* have = shownRow(y);
  // A wide character written over in part is blanked by the terminal.
  if (IsRightHalf(have, width, x)) have[x - 1] = kUnknownCell;
  if (x + cells < width && IsRightHalf(have, width, x + cells)) have[x + cells] = kUnknownCell;
  std::copy(want + x, want + x + cells, have + x);
  cursor_ = {x + cells, y};
  if (cursor_.x < width) return;
  // Past the last column the cursor waits to wrap or has wrapped.
  if (caps_.autoMargins) {
    cursorKnown_ = false;
  } else {
    cursor_.x = width - 1;
  }
}

// ---------------------------------------------------------------------------
// Shifting a row's cells.

// Where a row changed by cells that moved right or left (a character
// inserted or deleted), moves them on the terminal too, so that only the
// new cells remain to be written. The cells right of the moved ones stay
// put: cells are deleted at the end of the span before others are inserted
// at its start (or the other way round), never beyond it.
void ScreenWriter::shiftRow(const Cell* want, int y, std::string& out) {
  bool canInsert = !caps_.insertChar.empty() || !caps_.insertChars.empty();
  bool canDelete = !caps_.deleteChar.empty() || !caps_.deleteChars.empty();
  if (!canInsert && !canDelete) return;
  const int width = size_.x;
  const Cell* have = shownRow(y);
  int first = 0;
  while (first < width && want[first] == have[first]) ++first;
  int last = width - 1;
  while (last > first && want[last] == have[last]) --last;
  int plain = bytesToWrite(Shift{first, last + 1, 0}, want, have, INT_MAX);
  if (plain <= 2 * kMoveBytes) return;

  Shift best;
  int bestCost = plain;
  // The span ends after the last change, or at the right margin, where
  // the cells moved out are simply lost.
  const int ends[] = {last + 1, width};
  const int endCount = last + 1 < width ? 2 : 1;
  for (int by = 1; by <= kMaxShift; ++by) {
    int insertBytes = kMoveBytes + insertCellBytes_[static_cast<std::size_t>(by)];
    int deleteBytes = kMoveBytes + deleteCellBytes_[static_cast<std::size_t>(by)];
    for (int e = 0; e < endCount; ++e) {
      int end = ends[e];
      if (by >= end - first) continue;
      for (int direction : {1, -1}) {
        Shift s{first, end, by * direction};
        bool right = direction > 0;
        // Unless the first cell that moves arrives as it was, this is not
        // what happened to the row.
        if (right ? want[first + by] != have[first] : want[first] != have[first + by]) continue;
        int overhead = (right || end < width ? insertBytes : 0) + (!right || end < width ? deleteBytes : 0);
        if (overhead >= bestCost || !shiftPossible(s, have)) continue;
        int cost = overhead + bytesToWrite(s, want, have, bestCost - overhead);
        if (cost < bestCost) {
          best = s;
          bestCost = cost;
        }
      }
    }
  }
  if (best.by != 0) applyShift(best, want, y, out);
}

bool ScreenWriter::shiftPossible(const Shift& s, const Cell* have) const {
  const int width = size_.x;
  bool right = s.by > 0;
  int k = std::abs(s.by);
  // Moving right inserts at the start (and deletes at the end first);
  // moving left deletes at the start (and inserts at the end).
  bool needInsert = right || s.end < width;
  bool needDelete = !right || s.end < width;
  if (needInsert && caps_.insertChar.empty() && caps_.insertChars.empty()) return false;
  if (needDelete && caps_.deleteChar.empty() && caps_.deleteChars.empty()) return false;
  // Never through the middle of a wide character.
  auto boundary = [&](int x) { return x >= width || !IsRightHalf(have, width, x); };
  if (!boundary(s.start) || !boundary(s.end)) return false;
  return right ? boundary(s.end - k) : boundary(s.start + k);
}

// About how many bytes writing the cells of the span that differ after
// the shift takes (no shift: by 0), as writeRow sends them: the text, a
// cursor movement to the first and over gaps (or the gap's text, where
// shorter), a rendition change where the attribute changes. Counted up to
// limit.
int ScreenWriter::bytesToWrite(const Shift& s, const Cell* want, const Cell* have, int limit) const {
  int bytes = 0;
  int previous = -1;  // the last cell that differs
  std::uint8_t attr = 0;
  for (int x = s.start; x < s.end && bytes < limit; ++x) {
    int from = x - s.by;
    bool vacated = s.by > 0 ? from < s.start : from >= s.end;
    if (!vacated && want[x] == have[from]) continue;
    if (previous < 0) {
      bytes += kMoveBytes + kRenditionBytes;
    } else {
      bytes += std::min(x - previous - 1, kMoveBytes);
      if (want[x].attr != attr) bytes += kRenditionBytes;
    }
    previous = x;
    attr = want[x].attr;
    char32_t c = want[x].ch;
    bytes += IsFiller(want[x]) ? 0 : c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
  }
  return bytes;
}

void ScreenWriter::applyShift(const Shift& s, const Cell* want, int y, std::string& out) {
  int k = std::abs(s.by);
  if (s.by > 0) {
    if (s.end < size_.x) deleteCells(s.end - k, k, want, y, out);
    insertCells(s.start, k, want, y, out);
  } else {
    deleteCells(s.start, k, want, y, out);
    if (s.end < size_.x) insertCells(s.end - k, k, want, y, out);
  }
}

void ScreenWriter::insertCells(int x, int count, const Cell* want, int y, std::string& out) {
  moveTo(x, y, want, out);
  out += Counted(caps_.insertChars, caps_.insertChar, count);
  Cell* have = shownRow(y);
  std::copy_backward(have + x, have + size_.x - count, have + size_.x);
  // The inserted blanks take a colour that depends on the terminal.
  std::fill(have + x, have + x + count, kUnknownCell);
}

void ScreenWriter::deleteCells(int x, int count, const Cell* want, int y, std::string& out) {
  moveTo(x, y, want, out);
  out += Counted(caps_.deleteChars, caps_.deleteChar, count);
  Cell* have = shownRow(y);
  std::copy(have + x + count, have + size_.x, have + x);
  std::fill(have + size_.x - count, have + size_.x, kUnknownCell);
}

// ---------------------------------------------------------------------------
// Moving rows.

namespace {

std::uint64_t RowHash(const Cell* row, int width) {
  std::uint64_t h = 14695981039346656037ull;
  for (int x = 0; x < width; ++x) {
    h = (h ^ row[x].ch) * 1099511628211ull;
    h = (h ^ row[x].attr) * 1099511628211ull;
  }
  return h;
}

}  // namespace

// Where rows of the frame are rows the terminal shows elsewhere (text
// scrolled), moves them there on the terminal, so that only what is new
// remains to be written. As with cells, rows are deleted before others are
// inserted so that the rows below the band that moves stay put.
std::uint64_t ScreenWriter::shownRowHash(int y) {
  auto row = static_cast<std::size_t>(y);
  if (!shownHashKnown_[row]) {
    shownHashes_[row] = RowHash(shownRow(y), size_.x);
    shownHashKnown_[row] = 1;
  }
  return shownHashes_[row];
}

bool ScreenWriter::shiftRows(const ScreenBuffer& frame, std::string& out) {
  bool canInsert = !caps_.insertLines.empty() || !caps_.insertLine.empty();
  bool canDelete = !caps_.deleteLines.empty() || !caps_.deleteLine.empty();
  if (!canInsert && !canDelete) return false;
  const int width = size_.x, height = size_.y;
  // The rows that changed: only rows written since the last frame can.
  std::vector<int> changed;
  for (int y = 0; y < height; ++y) {
    if (!mayDiffer(frame, y)) continue;
    const Cell* want = RowOf(frame, y);
    if (!std::equal(want, want + width, shownRow(y))) changed.push_back(y);
  }
  // Rows move when at least two changed.
  if (changed.size() < 2) return false;
  // The terminal's rows by their content (kept from frame to frame but
  // for the rows written).
  for (int y = 0; y < height; ++y) shownRowHash(y);
  // Every changed row that the terminal shows in one other row (a row
  // shown twice tells nothing) votes for how far the rows moved.
  std::vector<int> votes(static_cast<std::size_t>(2 * height + 1), 0);
  std::vector<int> source(static_cast<std::size_t>(height), -1);
  for (int y : changed) {
    const Cell* want = RowOf(frame, y);
    const std::uint64_t hash = RowHash(want, width);
    int from = -1;
    for (int r = 0; r < height; ++r) {
      if (shownHashes_[static_cast<std::size_t>(r)] != hash) continue;
      from = from < 0 ? r : height;
      if (from == height) break;
    }
    if (from < 0 || from == height) continue;
    if (!std::equal(want, want + width, shownRow(from))) continue;
    source[static_cast<std::size_t>(y)] = from;
    ++votes[static_cast<std::size_t>(y - from + height)];
  }
  auto most = std::max_element(votes.begin(), votes.end());
  if (*most == 0) return false;
  int by = static_cast<int>(most - votes.begin()) - height;
  // The band: from the first to the last row that moved so far, counting
  // where they were and where they are.
  Shift band{height, 0, by};
  for (int y = 0; y < height; ++y) {
    int from = source[static_cast<std::size_t>(y)];
    if (from < 0 || y - from != by) continue;
    band.start = std::min(band.start, std::min(y, from));
    band.end = std::max(band.end, std::max(y, from) + 1);
  }
  // Rows next to it move too while what moves there is closer to what
  // they must show than what they show (rows that occur twice, a scroll
  // bar that changed), up to the rows that stay (a window's frame).
  const Shift wholeRow{0, width, 0};
  auto closerMoved = [&](int y) {
    int from = y - by;
    if (y < 0 || y >= height || from < 0 || from >= height) return false;
    const Cell* want = RowOf(frame, y);
    int moved = bytesToWrite(wholeRow, want, shownRow(from), INT_MAX);
    return moved < bytesToWrite(wholeRow, want, shownRow(y), moved + 1);
  };
  while (band.start > 0 && closerMoved(band.start - 1 + std::max(by, 0))) --band.start;
  while (band.end < height && closerMoved(band.end + std::min(by, 0))) ++band.end;
  int k = std::abs(by);
  bool down = by > 0;
  // Moving down inserts at the top (after deleting at the bottom); moving
  // up deletes at the top (and inserts at the bottom).
  bool needInsert = down || band.end < height;
  bool needDelete = !down || band.end < height;
  if ((needInsert && !canInsert) || (needDelete && !canDelete)) return false;
  int overhead = (needInsert ? kMoveBytes + static_cast<int>(Counted(caps_.insertLines, caps_.insertLine, k).size()) : 0) +
                 (needDelete ? kMoveBytes + static_cast<int>(Counted(caps_.deleteLines, caps_.deleteLine, k).size()) : 0);
  if (overhead + rowsShiftCost(band, frame) >= rowsShiftCost(Shift{band.start, band.end, 0}, frame)) return false;
  if (down) {
    if (band.end < height) deleteRows(band.end - k, k, out);
    insertRows(band.start, k, out);
  } else {
    deleteRows(band.start, k, out);
    if (band.end < height) insertRows(band.end - k, k, out);
  }
  return true;
}

// About how many bytes writing the rows of the band takes once its rows
// moved (no move: by 0).
int ScreenWriter::rowsShiftCost(const Shift& s, const ScreenBuffer& frame) const {
  const Shift wholeRow{0, size_.x, 0};
  int bytes = 0;
  for (int y = s.start; y < s.end; ++y) {
    int from = y - s.by;
    const Cell* shown = from >= s.start && from < s.end
                            ? &shown_[static_cast<std::size_t>(from) * static_cast<std::size_t>(size_.x)]
                            : unknownRow_.data();
    bytes += bytesToWrite(wholeRow, RowOf(frame, y), shown, INT_MAX);
  }
  return bytes;
}

void ScreenWriter::insertRows(int y, int count, std::string& out) {
  moveTo(0, y, unknownRow_.data(), out);
  out += Counted(caps_.insertLines, caps_.insertLine, count);
  auto row = [this](int r) { return shown_.begin() + static_cast<std::ptrdiff_t>(r) * size_.x; };
  std::copy_backward(row(y), row(size_.y - count), shown_.end());
  // The inserted rows are blank in a colour that depends on the terminal.
  std::fill(row(y), row(y + count), kUnknownCell);
  forgetRowHashes();
  // Some terminals put the cursor at the start of the row.
  cursorKnown_ = false;
}

void ScreenWriter::deleteRows(int y, int count, std::string& out) {
  moveTo(0, y, unknownRow_.data(), out);
  out += Counted(caps_.deleteLines, caps_.deleteLine, count);
  auto row = [this](int r) { return shown_.begin() + static_cast<std::ptrdiff_t>(r) * size_.x; };
  std::copy(row(y + count), shown_.end(), row(y));
  std::fill(row(size_.y - count), shown_.end(), kUnknownCell);
  forgetRowHashes();
  cursorKnown_ = false;
}

// ---------------------------------------------------------------------------
// The cursor and the rendition.

void ScreenWriter::moveTo(int x, int y, const Cell* want, std::string& out) {
  if (cursorKnown_ && cursor_ == Point{x, y}) return;
  std::string move = shortestMove(x, y);
  // A few unchanged cells in the current rendition may be shorter to
  // write again than to move over.
  if (cursorKnown_ && cursor_.y == y && cursor_.x < x && x - cursor_.x <= kMaxOverwrite && renditionKnown_) {
    const Cell* have = shownRow(y);
    std::string text;
    int g = cursor_.x;
    while (g < x && text.size() < move.size()) {
      if (Differs(want, have, size_.x, g) || IsRightHalf(have, size_.x, g)) break;
      if (renditions_[want[g].attr] != rendition_) break;
      if (StartsWide(want, size_.x, g) && (g + 2 > x || Differs(want, have, size_.x, g + 1))) break;
      g += AppendGlyph(want, size_.x, g, text);
    }
    if (g == x && text.size() < move.size()) {
      out += text;
      cursor_.x = x;
      return;
    }
  }
  // Some terminals move the cursor only in the normal rendition.
  if (!caps_.movesInRendition && !inNormalRendition()) setNormalRendition(out);
  out += move;
  cursor_ = {x, y};
  cursorKnown_ = true;
}

std::string ScreenWriter::shortestMove(int x, int y) const {
  std::string best = WithParameters(caps_.cursorAddress, y, x);
  auto consider = [&best](const std::string& move) {
    if (!move.empty() && (best.empty() || move.size() < best.size())) best = move;
  };
  if (!cursorKnown_) return best;
  if (y == cursor_.y) {
    int d = x - cursor_.x;
    consider(WithParameters(caps_.columnAddress, x));
    if (d > 0) consider(Counted(caps_.cursorRight, caps_.cursorRight1, d));
    if (d < 0) consider(Counted(caps_.cursorLeft, caps_.cursorLeft1, -d));
    if (x == 0) consider(caps_.carriageReturn);
  } else if (x == cursor_.x) {
    consider(WithParameters(caps_.rowAddress, y));
  }
  return best;
}

void ScreenWriter::setRendition(std::uint8_t attr, std::string& out) {
  const Rendition& want = renditions_[attr];
  if (renditionKnown_ && rendition_ == want) return;
  // Video attributes are only ever switched off all at once.
  bool dropsAttribute = !renditionKnown_ || (rendition_.bold && !want.bold) ||
                        (rendition_.underline && !want.underline) || (rendition_.reverse && !want.reverse);
  if (dropsAttribute) setNormalRendition(out);
  if (want.bold && !rendition_.bold) out += caps_.bold;
  if (want.underline && !rendition_.underline) out += caps_.underline;
  if (want.reverse && !rendition_.reverse) out += caps_.reverse;
  if (want.foreground >= 0 && want.foreground != rendition_.foreground)
    out += WithParameters(caps_.foreground, want.foreground);
  if (want.background >= 0 && want.background != rendition_.background)
    out += WithParameters(caps_.background, want.background);
  rendition_ = want;
  renditionKnown_ = true;
}

// The normal rendition leaves the colours to the terminal: its own, or
// (on some terminals) the ones set last.
void ScreenWriter::setNormalRendition(std::string& out) {
  out += caps_.normal;
  rendition_ = Rendition{};
  rendition_.foreground = rendition_.background = kColourNotKnown;
  renditionKnown_ = true;
}

bool ScreenWriter::inNormalRendition() const {
  return renditionKnown_ && !rendition_.bold && !rendition_.underline && !rendition_.reverse &&
         rendition_.foreground < 0 && rendition_.background < 0;
}

// Whether blanks in attr can be made by erasing: erased cells are blank in
// the current background colour (or the terminal's own one without bce),
// never underlined or reversed.
bool ScreenWriter::erasable(std::uint8_t attr) const {
  const Rendition& r = renditions_[attr];
  if (r.underline || r.reverse) return false;
  return caps_.backColourErase || (r.foreground < 0 && r.background < 0);
}

void ScreenWriter::placeCursor(const ScreenBuffer& frame, std::string& out) {
  int visibility = CursorVisibility(frame);
  if (visibility != 0) moveTo(frame.cursor.x, frame.cursor.y, RowOf(frame, frame.cursor.y), out);
  if (visibility == visibility_) return;
  if (visibility == 0) {
    out += caps_.cursorHidden;
  } else if (visibility == 2 && !caps_.cursorVisible.empty()) {
    out += caps_.cursorVisible;
  } else {
    out += caps_.cursorNormal;
  }
  visibility_ = visibility;
}

}  // namespace ui
