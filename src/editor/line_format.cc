/*
 * Turns the bytes of one line into screen cells in a single pass that carries the byte position,
 * the cell column, the character column and the syntax state along together. FormatLine is the
 * case that starts with all columns and the state at 0. For a view scrolled right, the pass can
 * resume from a point returned earlier, as long as the line up to that point is unchanged.
 */
#include "editor/line_format.h"

#include <algorithm>

#include "ui/char_width.h"

namespace editor {

namespace {

// The pictures the PC code page shows for the control characters 0 to 31.
constexpr char32_t kControlPictures[32] = {
    U' ',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC',
};
constexpr char32_t kDeletePicture = U'\u2302';
constexpr char32_t kReplacementCharacter = U'\uFFFD';

}  // namespace

char32_t DisplayGlyph(char32_t character, bool invalidByte) {
  if (invalidByte) {
    // A byte of another code page: Latin-1 letters are shown as such, the
    // rest as the replacement character.
    return character >= 0xA0 && character <= 0xFF ? character : kReplacementCharacter;
  }
  if (character < 0x20) return kControlPictures[character];
  if (character == 0x7F) return kDeletePicture;
  if (character >= 0x80 && character < 0xA0) return kReplacementCharacter;
  return character;
}

void FormatLine(const GapBuffer& text, TextPos linePos, TextPos selectionStart, TextPos selectionEnd,
                std::span<ui::Cell> cells, const LineColours& colours, const CharClassTable& classes) {
  FormatLineFrom(text, FormatPoint{linePos, 0, 0, 0}, 0, selectionStart, selectionEnd, cells, colours, classes);
}

FormatPoint FormatLineFrom(const GapBuffer& text, FormatPoint from, int firstColumn, TextPos selectionStart,
                           TextPos selectionEnd, std::span<ui::Cell> cells, const LineColours& colours,
                           const CharClassTable& classes) {
  const int end = firstColumn + static_cast<int>(cells.size());
  const TextPos length = text.length();
  auto selected = [&](TextPos p) { return p >= selectionStart && p < selectionEnd; };
  auto plainAttr = [&](TextPos p) { return selected(p) ? colours.selected : colours.normal; };
  const bool syntax = colours.syntax && colours.syntaxColours != nullptr;

  int state = from.state;
  ui::Attr last = syntax ? (*colours.syntaxColours)[selected(from.pos) ? kSelectedRoleBase : 0] : plainAttr(from.pos);
  int column = from.column;
  int charColumn = from.charColumn;
  FormatPoint reached = from;
  // Cells left of firstColumn are counted, not shown.
  auto put = [&](ui::Cell cell) {
    if (column >= firstColumn) cells[static_cast<std::size_t>(column - firstColumn)] = cell;
    ++column;
  };
  TextPos p = from.pos;
  while (column < end && p < length) {
    std::uint8_t byte = text.at(p);
    // Taken before the state steps over this character, so that a later call can format it again.
    // With firstColumn 10 and a tab at column 8 the point stays on the tab, since the next
    // character starts at column 16.
    if (byte != '\n' && column <= firstColumn) reached = {p, column, charColumn, state};
    ui::Attr attr;
    if (syntax) {
      SyntaxStep step = SyntaxTransition(classes[byte], state);
      state = step.next;
      attr = (*colours.syntaxColours)[(selected(p) ? kSelectedRoleBase : 0) + step.role];
    } else {
      attr = plainAttr(p);
    }
    last = attr;
    // Leaves after last is set, so the blanks up to the right edge take the line end's attribute
    // and show whether it is selected.
    if (byte == '\n') break;
    if (byte == '\t') {
      // A tab fills at least one cell: from column 3 it runs to 8, from column 8 to 16.
      do put({U' ', attr});
      while (column < end && column % kTabWidth != 0);
      charColumn = (charColumn / kTabWidth + 1) * kTabWidth;
      ++p;
      continue;
    }
    ++charColumn;
    // Steps over the CR alone: charLength counts CR LF as one unit, which would carry p past the
    // LF that ends the loop.
    if (byte == '\r') {
      put({U' ', attr});
      ++p;
      continue;
    }
    char32_t value = byte;
    TextPos bytes = 1;
    if (byte >= 0x80) {
      bytes = text.charLength(p);
      value = text.charValue(p);
    }
    char32_t glyph = DisplayGlyph(value, byte >= 0x80 && bytes == 1);
    const int characterCells = bytes > 1 ? ui::CharacterCells(value) : 1;
    if (characterCells == 0) {
      if (column > firstColumn) {
        // A combining mark is drawn on the character before it.
        std::size_t base = static_cast<std::size_t>(column - 1 - firstColumn);
        // After a wide character the cell to the left is its filler, so the mark goes one further
        // back, to the character itself; the test of base keeps the index from passing below 0.
        if (cells[base].ch == ui::kWideCharFiller && base > 0) --base;
        ui::addMark(cells[base], glyph);
      } else if (column == 0 && firstColumn == 0) {
        // At the start of a line it stands on a blank of its own.
        put({U' ', attr});
        ui::addMark(cells[0], glyph);
      }
      // A mark of a character left of the view is not shown.
      p += bytes;
      continue;
    }
    if (characterCells == 2) {
      // A wide character with only the last cell left becomes a blank, so that no half of it
      // stands at the edge.
      if (column + 1 < end) {
        put({glyph, attr});
        put({ui::kWideCharFiller, attr});
      } else {
        put({U' ', attr});
      }
    } else {
      put({glyph, attr});
    }
    p += bytes;
  }
  // When the line ends left of the view, column is still below firstColumn, and filling from there
  // would give a negative index.
  for (column = std::max(column, firstColumn); column < end; ++column)
    cells[static_cast<std::size_t>(column - firstColumn)] = {U' ', last};
  return reached;
}

}  // namespace editor
