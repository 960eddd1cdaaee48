/*
 * Plays the bytes a program sends onto a grid of cells. feed() collects the bytes and step() takes
 * them off one at a time as a character, a control character or a sequence; controlSequence()
 * splits a sequence into numbers for command(), and plain characters go to print(). The cursor,
 * the current rendition and the pending wrap are shared by these steps, so the result depends on
 * the order of the input. A fault is noted by fail() and the model goes on with the next bytes.
 */
#include "ui/model_terminal.h"

#include <algorithm>
#include <cwchar>

#include "ui/screen.h"

namespace ui {

ModelTerminal::ModelTerminal(int width, int height, Options options)
    : width_(width), height_(height), options_(options), cells_(static_cast<std::size_t>(width * height)) {}

// Two blanks that differ only in foreground or bold look the same, so both are dropped and the
// results compare equal. A bold blank with foreground 1 on background 4 comes back as a default
// cell with background 4. Underline and reverse show even on a blank, so such a cell is returned
// whole.
ModelTerminal::Look ModelTerminal::appearance(Look look) {
  if (look.ch != U' ' || look.underline || look.reverse) return look;
  Look plain;
  plain.background = look.background;
  return plain;
}

std::string ModelTerminal::rowText(int y) const {
  std::string out;
  for (int x = 0; x < width_; ++x)
    if (at(x, y).ch != kRightHalf) appendUtf8(out, at(x, y).ch);
  return out;
}

std::string ModelTerminal::text() const {
  std::string out;
  for (int y = 0; y < height_; ++y) out += rowText(y) + "\n";
  return out;
}

// Only the first fault is kept, since later ones may merely follow from it.
void ModelTerminal::fail(const std::string& what) {
  if (error_.empty()) error_ = what;
}

// Input may be cut anywhere, even inside a sequence or a UTF-8 character. The unfinished tail
// stays in pending_ and is parsed again from its first byte when more arrives, so step() must
// change nothing before it returns 0.
void ModelTerminal::feed(std::string_view bytes) {
  pending_.append(bytes);
  std::size_t done = 0;
  while (done < pending_.size()) {
    std::size_t used = step(std::string_view(pending_).substr(done));
    if (used == 0) break;
    done += used;
  }
  pending_.erase(0, done);
}

// Takes one character, control character or sequence from the start of s;
// returns how many bytes it took, 0 when s holds only the start of one.
std::size_t ModelTerminal::step(std::string_view s) {
  auto b = static_cast<unsigned char>(s[0]);
  if (b == 0x1B) {
    if (s.size() < 2) return 0;
    if (s[1] == '[') return controlSequence(s);
    if (s[1] == '(' || s[1] == ')') return s.size() < 3 ? 0 : 3;  // character set designation
    if (s[1] == '7' || s[1] == '8' || s[1] == '=' || s[1] == '>') return 2;
    fail("unknown escape sequence ESC " + std::string(1, s[1]));
    return 2;
  }
  if (b < 0x20 || b == 0x7F) {
    switch (b) {
      // An explicit move drops a pending wrap; otherwise the next character would still go to the
      // following row.
      case '\r': moved(); x_ = 0; wrapPending_ = false; break;
      case '\n': moved(); lineFeed(); break;
      case '\b': moved(); x_ = std::max(x_ - 1, 0); wrapPending_ = false; break;
      case 0x07: case 0x0E: case 0x0F: break;  // bell, shift out and in
      default: fail("unknown control character " + std::to_string(b));
    }
    return 1;
  }
  char32_t c = 0;
  int n = decodeUtf8Char(s, c);
  if (n == 0) return 0;
  if (n < 0) {
    fail("invalid UTF-8");
    // Only one byte is skipped, so decoding starts afresh at the very next one.
    return 1;
  }
  print(c);
  return static_cast<std::size_t>(n);
}

// s starts with ESC and '['. An omitted number is kept as -1, so that command() can tell it from a
// written 0: "ESC [ ; 5 H" gives {-1, 5}. Without its final byte the sequence counts as unfinished
// and the result is 0.
std::size_t ModelTerminal::controlSequence(std::string_view s) {
  std::size_t i = 2;
  char privateMark = 0;
  if (i < s.size() && s[i] >= 0x3C && s[i] <= 0x3F) privateMark = s[i++];
  std::vector<int> params;
  int value = -1;
  for (; i < s.size(); ++i) {
    char c = s[i];
    if (c >= '0' && c <= '9') {
      value = (value < 0 ? 0 : value * 10) + (c - '0');
    } else if (c == ';') {
      params.push_back(value);
      value = -1;
    } else if (c >= 0x40 && c <= 0x7E) {
      // The last number has no ';' after it and is added here. Thus params is never empty: "ESC [
      // m" gives {-1}, which selectRendition() takes as a reset.
      params.push_back(value);
      command(c, privateMark, params);
      return i + 1;
    } else {
      fail("unknown control sequence");
      return i + 1;
    }
  }
  return 0;
}

// Only the background of the current rendition carries over to erased cells, and only with back
// colour erase.
ModelTerminal::Look ModelTerminal::blank() const {
  Look b;
  if (options_.backColourErase) b.background = rendition_.background;
  return b;
}

// True when the edge to the left of column x runs through a wide character of the cursor's row.
// The edges at 0 and width_ cannot split one.
bool ModelTerminal::splitsWide(int x) const {
  return x > 0 && x < width_ && at(x, y_).ch == kRightHalf;
}

// Works on row y_ from column from up to but not including to.
void ModelTerminal::eraseCells(int from, int to) {
  if (splitsWide(from) || splitsWide(to)) fail("erase through a wide character");
  for (int x = from; x < to; ++x) cell(x, y_) = blank();
}

void ModelTerminal::command(char final, char privateMark, const std::vector<int>& params) {
  auto param = [&params](std::size_t i, int otherwise) {
    return i < params.size() && params[i] >= 0 ? params[i] : otherwise;
  };
  // For counts, 0 means the same as 1: "ESC [ 0 C" moves one column.
  int n = std::max(param(0, 1), 1);
  // Keyboard modes: xterm's modified keys (CSI > 4 ; n m) and the kitty
  // protocol's push, pop and query (CSI > n u, CSI < u, CSI ? u).
  if (privateMark == '>' && final == 'm') return;
  if ((privateMark == '>' || privateMark == '<' || privateMark == '?') && final == 'u') return;
  if (final == 'm') {
    selectRendition(params);
    return;
  }
  if (final == 'h' || final == 'l') {
    if (privateMark == '?' && param(0, 0) == 25) cursorVisible_ = final == 'h';
    // Mouse reporting, the alternate screen, cursor blinking: no matter here.
    // Insert mode is not modelled; switching it off changes nothing.
    if (privateMark == 0 && param(0, 0) == 4 && final == 'h') fail("insert mode");
    if (privateMark == 0 && param(0, 0) != 4 && param(0, 0) != 34) fail("unknown mode " + std::to_string(param(0, 0)));
    return;
  }
  if (final == 'c' && privateMark == '?') return;  // the Linux console's cursor shape
  if (final == 't') return;                         // window titles kept and given back
  if (privateMark != 0) {
    fail(std::string("unknown private sequence ") + final);
    return;
  }
  // Renditions and modes have returned above, so a colour change after the last column keeps the
  // pending wrap, while the sequences from here on drop it.
  wrapPending_ = false;
  if (std::string_view("HfG`dABCD").find(final) != std::string_view::npos) moved();
  switch (final) {
    case 'H':
    case 'f':
      // Positions are sent counting from 1: "5;10" gives y_ = 4 and x_ = 9. The clamp also takes 0
      // and numbers beyond the screen.
      y_ = std::clamp(param(0, 1) - 1, 0, height_ - 1);
      x_ = std::clamp(param(1, 1) - 1, 0, width_ - 1);
      break;
    case 'G':
    case '`': x_ = std::clamp(param(0, 1) - 1, 0, width_ - 1); break;
    case 'd': y_ = std::clamp(param(0, 1) - 1, 0, height_ - 1); break;
    case 'A': y_ = std::max(y_ - n, 0); break;
    case 'B': y_ = std::min(y_ + n, height_ - 1); break;
    case 'C': x_ = std::min(x_ + n, width_ - 1); break;
    case 'D': x_ = std::max(x_ - n, 0); break;
    case '@': {
      n = std::min(n, width_ - x_);
      if (splitsWide(x_)) fail("insert through a wide character");
      // Goes from right to left so that no cell is overwritten before it is copied. With width 10,
      // x_ = 3 and n = 2, column 9 takes column 7, down to column 5 taking column 3.
      for (int x = width_ - 1; x >= x_ + n; --x) cell(x, y_) = cell(x - n, y_);
      for (int x = x_; x < x_ + n; ++x) cell(x, y_) = blank();
      // A wide character pushed half over the margin goes.
      Look& lastCell = cell(width_ - 1, y_);
      if (lastCell.ch != kRightHalf && wcwidth(static_cast<wchar_t>(lastCell.ch)) == 2) lastCell = blank();
      break;
    }
    case 'P': {
      n = std::min(n, width_ - x_);
      // Both edges of the deleted stretch matter: the second is where the kept text begins.
      if (splitsWide(x_) || splitsWide(x_ + n)) fail("delete through a wide character");
      for (int x = x_; x + n < width_; ++x) cell(x, y_) = cell(x + n, y_);
      for (int x = width_ - n; x < width_; ++x) cell(x, y_) = blank();
      break;
    }
    case 'L':
    case 'M': {
      // Rows inserted or deleted at the cursor's; the cursor goes to the start of the row.
      n = std::min(n, height_ - y_);
      auto row = [this](int y) { return cells_.begin() + y * width_; };
      // The ranges overlap, so inserting copies from the end and deleting from the start. With 24
      // rows, y_ = 20 and n = 2, an insert moves rows 20 and 21 to 22 and 23 and blanks the first
      // two.
      if (final == 'L') {
        std::copy_backward(row(y_), row(height_ - n), cells_.end());
        std::fill(row(y_), row(y_ + n), blank());
      } else {
        std::copy(row(y_ + n), cells_.end(), row(y_));
        std::fill(row(height_ - n), cells_.end(), blank());
      }
      x_ = 0;
      break;
    }
    case 'X': eraseCells(x_, std::min(x_ + n, width_)); break;
    case 'K': {
      int mode = param(0, 0);
      if (mode == 0) eraseCells(x_, width_);
      if (mode == 1) eraseCells(0, x_ + 1);
      if (mode == 2) eraseCells(0, width_);
      break;
    }
    case 'J': {
      int mode = param(0, 0);
      int row = y_;
      // eraseCells() works on row y_, so the cursor's row is borrowed for the loop and put back
      // afterwards.
      for (int y = 0; y < height_; ++y) {
        y_ = y;
        if (mode == 2 || (mode == 0 && y > row) || (mode == 1 && y < row)) {
          eraseCells(0, width_);
        } else if (y == row) {
          mode == 0 ? eraseCells(x_, width_) : eraseCells(0, x_ + 1);
        }
      }
      y_ = row;
      break;
    }
    case 'b':
      for (int i = 0; i < n; ++i) print(lastPrinted_);
      break;
    case 'r':
      // Scrolling regions are not modelled; the whole screen as one is.
      if (param(0, 1) != 1 || param(1, height_) != height_) fail("a scrolling region");
      x_ = y_ = 0;
      break;
    default: fail(std::string("unknown control sequence final ") + final);
  }
}

void ModelTerminal::selectRendition(const std::vector<int>& params) {
  // The numbers act from left to right: "0;1;31" resets, then sets bold, then foreground 1.
  for (std::size_t i = 0; i < params.size(); ++i) {
    int p = params[i] < 0 ? 0 : params[i];
    if (p == 0) {
      rendition_ = Look{};
    } else if (p == 1) {
      rendition_.bold = true;
    } else if (p == 22) {
      rendition_.bold = false;
    } else if (p == 4) {
      rendition_.underline = true;
    } else if (p == 24) {
      rendition_.underline = false;
    } else if (p == 7) {
      rendition_.reverse = true;
    } else if (p == 27) {
      rendition_.reverse = false;
    } else if (p == 10) {
      // the primary font
    } else if (p >= 30 && p <= 37) {
      rendition_.foreground = p - 30;
    } else if (p == 39) {
      rendition_.foreground = -1;
    } else if (p >= 40 && p <= 47) {
      rendition_.background = p - 40;
    } else if (p == 49) {
      rendition_.background = -1;
    } else if (p >= 90 && p <= 97) {
      // The bright colours follow the first eight: 91 gives 9.
      rendition_.foreground = p - 90 + 8;
    } else if (p >= 100 && p <= 107) {
      rendition_.background = p - 100 + 8;
    } else if ((p == 38 || p == 48) && i + 2 < params.size() && params[i + 1] == 5) {
      (p == 38 ? rendition_.foreground : rendition_.background) = params[i + 2];
      // Skips the 5 and the colour number, which would otherwise be read as renditions of their
      // own.
      i += 2;
    } else {
      fail("unknown rendition " + std::to_string(p));
    }
  }
}

void ModelTerminal::moved() {
  // The whole Look can be compared because rendition_.ch stays a blank; print() sets the character
  // in a copy.
  if (!options_.movesInRendition && rendition_ != Look{}) fail("the cursor moved in a rendition");
}

void ModelTerminal::lineFeed() {
  wrapPending_ = false;
  if (y_ < height_ - 1) {
    ++y_;
    return;
  }
  fail("the screen scrolled");
  std::copy(cells_.begin() + width_, cells_.end(), cells_.begin());
  std::fill(cells_.end() - width_, cells_.end(), Look{});
}

void ModelTerminal::print(char32_t c) {
  // wcwidth() goes by the locale of the process, and gives -1 for what that locale cannot print.
  int cells = wcwidth(static_cast<wchar_t>(c));
  if (cells < 1 || cells > 2) {
    fail("a character that takes no cell");
    cells = 1;
  }
  // The wrap put off by the last column happens now. With width 80 the 80th character leaves x_ at
  // 79, and the 81st goes to column 0 of the next row.
  if (wrapPending_ && options_.autoMargins) {
    x_ = 0;
    lineFeed();
  }
  wrapPending_ = false;
  if (cells == 2 && x_ == width_ - 1) {
    fail("a wide character at the right margin");
    return;
  }
  // Writing over half of a wide character blanks the other half.
  if (at(x_, y_).ch == kRightHalf) cell(x_ - 1, y_) = Look{};
  if (x_ + cells < width_ && at(x_ + cells, y_).ch == kRightHalf) cell(x_ + cells, y_) = Look{};
  Look look = rendition_;
  look.ch = c;
  cell(x_, y_) = look;
  if (cells == 2) {
    look.ch = kRightHalf;
    cell(x_ + 1, y_) = look;
  }
  lastPrinted_ = c;
  x_ += cells;
  if (x_ < width_) return;
  // Without automatic margins the cursor stays and the last column is overwritten; with late wrap
  // it stays until the next character; otherwise it moves to the next row at once.
  if (!options_.autoMargins) {
    x_ = width_ - 1;
  } else if (options_.lateWrap) {
    x_ = width_ - 1;
    wrapPending_ = true;
  } else {
    x_ = 0;
    lineFeed();
  }
}

}  // namespace ui
