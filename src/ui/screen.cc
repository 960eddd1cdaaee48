/*
 * Stores character cells row by row and records when each row was written, so that a reader can
 * redraw only what changed. Each write clips to the buffer, stores cells and stamps the row with
 * clock_; look() returns that clock and advances it, so later writes carry a larger stamp.
 * Resizing and assigning stamp every row. The rest converts between characters and UTF-8: rowText
 * encodes cells through appendUtf8, and decodeUtf8 steps through a string with decodeUtf8Char.
 */
#include "ui/screen.h"

#include <algorithm>
#include <atomic>

namespace ui {

std::uint64_t ScreenBuffer::NewId() {
  // Ids start at 1, which leaves 0 free for the screen writer to mean that it has seen no frame.
  static std::atomic<std::uint64_t> next{1};
  return next++;
}

ScreenBuffer::ScreenBuffer(const ScreenBuffer& other)
    : cursor(other.cursor),
      cursorShape(other.cursorShape),
      width_(other.width_),
      height_(other.height_),
      cells_(other.cells_),
      rowStamps_(other.rowStamps_.size(), 1),
      id_(NewId()),
      clock_(1) {}

ScreenBuffer& ScreenBuffer::operator=(const ScreenBuffer& other) {
  if (this == &other) return *this;
  cursor = other.cursor;
  cursorShape = other.cursorShape;
  width_ = other.width_;
  height_ = other.height_;
  cells_ = other.cells_;
  // The zeros only set the row count; touchAll then stamps the rows. id_ and clock_ stay this
  // buffer's own, and clock_ exceeds every stamp look() returned, so earlier readers see all rows
  // as changed.
  rowStamps_.assign(other.rowStamps_.size(), 0);
  touchAll();
  return *this;
}

void ScreenBuffer::resize(int width, int height) {
  // Clamped before the cast to size_t, which would turn -1 into a huge cell count.
  width = std::max(width, 0);
  height = std::max(height, 0);
  std::vector<Cell> cells(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  // Keep what fits, so a resize does not blank the screen before the redraw.
  int keepW = std::min(width, width_);
  int keepH = std::min(height, height_);
  for (int y = 0; y < keepH; ++y)
    std::copy_n(cells_.begin() + static_cast<std::ptrdiff_t>(y) * width_, keepW,
                cells.begin() + static_cast<std::ptrdiff_t>(y) * width);
  // The row copy above needs the old width_, so the members change only after it.
  cells_ = std::move(cells);
  width_ = width;
  height_ = height;
  rowStamps_.assign(static_cast<std::size_t>(height), 0);
  touchAll();
}

void ScreenBuffer::putRow(int x, int y, const Cell* cells, int count) {
  if (y < 0 || y >= height_) return;
  // With x = -2 and count = 5, from is 0 and to is 3, so the copy takes cells[2] to cells[4].
  int from = std::max(x, 0);
  int to = std::min(x + count, width_);
  if (from >= to) return;
  std::copy(cells + (from - x), cells + (to - x), cells_.begin() + static_cast<std::ptrdiff_t>(index(from, y)));
  rowStamps_[static_cast<std::size_t>(y)] = clock_;
}

void ScreenBuffer::addMark(int x, int y, char32_t mark) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  if (x > 0 && at(x, y).ch == kWideCharFiller) --x;
  ui::addMark(cells_[index(x, y)], mark);
  rowStamps_[static_cast<std::size_t>(y)] = clock_;
}

void addMark(Cell& c, char32_t mark) {
  // Slots fill from the front, which lets hasMarks test marks[0] alone.
  for (char32_t& slot : c.marks) {
    if (slot != 0) continue;
    slot = mark;
    return;
  }
}

void ScreenBuffer::fill(const Rect& r, Cell c) {
  Rect clipped = r;
  clipped.intersect(Rect(0, 0, width_, height_));
  if (clipped.empty()) return;
  for (int y = clipped.a.y; y < clipped.b.y; ++y) {
    std::fill_n(cells_.begin() + static_cast<std::ptrdiff_t>(index(clipped.a.x, y)), clipped.width(), c);
    rowStamps_[static_cast<std::size_t>(y)] = clock_;
  }
}

std::string ScreenBuffer::rowText(int y) const {
  std::string out;
  if (y < 0 || y >= height_) return out;
  for (int x = 0; x < width_; ++x) {
    const Cell& c = cells_[static_cast<std::size_t>(y) * width_ + x];
    if (c.ch == kWideCharFiller) continue;
    appendUtf8(out, c.ch);
    for (char32_t mark : c.marks)
      if (mark != 0) appendUtf8(out, mark);
  }
  return out;
}

std::string ScreenBuffer::text() const {
  std::string out;
  for (int y = 0; y < height_; ++y) {
    out += rowText(y);
    out += '\n';
  }
  return out;
}

void appendUtf8(std::string& out, char32_t c) {
  // Values that UTF-8 cannot encode, kWideCharFiller among them, become U+FFFD.
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    // U+20AC gives 0xE2, 0x82, 0xAC.
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

namespace {

// What a lead byte announces: the sequence length, the payload bits it
// carries and the smallest value such a sequence may encode.
struct LeadByte {
  int length;
  char32_t payload;
  char32_t minimum;
};

bool ReadLeadByte(unsigned char b, LeadByte& lead) {
  if (b < 0x80) { lead = {1, b, 0}; return true; }
  if ((b & 0xE0) == 0xC0) { lead = {2, b & 0x1Fu, 0x80}; return true; }
  if ((b & 0xF0) == 0xE0) { lead = {3, b & 0x0Fu, 0x800}; return true; }
  if ((b & 0xF8) == 0xF0) { lead = {4, b & 0x07u, 0x10000}; return true; }
  // Continuation bytes (0x80 to 0xBF) and bytes from 0xF8 up cannot start a sequence.
  return false;
}

}  // namespace

int decodeUtf8Char(std::string_view s, char32_t& out) {
  if (s.empty()) return 0;
  LeadByte lead;
  if (!ReadLeadByte(static_cast<unsigned char>(s[0]), lead)) return -1;
  char32_t value = lead.payload;
  for (int i = 1; i < lead.length; ++i) {
    if (static_cast<std::size_t>(i) >= s.size()) {
      // Incomplete so far; reject early what can never become valid.
      char32_t lowest = value << (6 * (lead.length - i));
      // The missing bits are tried as all zeros and all ones. E2 82 can still become U+2080 to
      // U+20BF, so more bytes are awaited; ED A0 could only give surrogates from U+D800 to U+D83F
      // and fails now.
      char32_t highest = lowest | ((1u << (6 * (lead.length - i))) - 1);
      if (highest < lead.minimum || lowest > 0x10FFFF || (lowest >= 0xD800 && highest <= 0xDFFF))
        return -1;
      return 0;
    }
    auto b = static_cast<unsigned char>(s[i]);
    if ((b & 0xC0) != 0x80) return -1;
    value = (value << 6) | (b & 0x3F);
  }
  // The lead byte's minimum catches overlong forms: C0 80 decodes to 0, below 0x80. out is written
  // only on success.
  if (value < lead.minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return -1;
  out = value;
  return lead.length;
}

std::u32string decodeUtf8(const std::string& s) {
  std::u32string out;
  std::string_view rest(s);
  while (!rest.empty()) {
    char32_t c = 0;
    int n = decodeUtf8Char(rest, c);
    // No more bytes will come here, so 0 counts as failure too. Only one byte is consumed and
    // decoding resumes at the next: a final E2 82 gives U+00E2 and U+0082.
    if (n <= 0) {
      // A stray or truncated byte stands for itself (Latin-1).
      out += static_cast<char32_t>(static_cast<unsigned char>(rest[0]));
      n = 1;
    } else {
      out += c;
    }
    rest.remove_prefix(static_cast<std::size_t>(n));
  }
  return out;
}

}  // namespace ui
