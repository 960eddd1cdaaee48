#pragma once
// Turning one line of a text into screen cells: tabs expanded, line ends
// shown as blanks, the selection in its colours and, with syntax colouring,
// each character in the colour its TeX role gives it.

#include <span>

#include "editor/gap_buffer.h"
#include "editor/syntax_colours.h"
#include "ui/screen.h"

namespace editor {

struct LineColours {
  bool syntax = false;
  ui::Attr normal = 0x07;    // without syntax colouring
  ui::Attr selected = 0x70;
  const SyntaxColourTable* syntaxColours = nullptr;  // with it
};

// Where the formatting of a line stands at one of its characters: all it
// needs to go on from there rather than from the line start, so that a
// long line scrolled far to the right costs its visible part only.
struct FormatPoint {
  TextPos pos = 0;     // the character
  int column = 0;      // its column in cells
  int charColumn = 0;  // its column in characters (a tab to its stop)
  int state = 0;       // the syntax state before it
};

// Formats the line starting at linePos into cells (all of them, from
// column 0): the syntax state starts afresh on every line, a wide character
// takes a cell and a filler, and the cells after the line end are blanks in
// the attribute used last.
void FormatLine(const GapBuffer& text, TextPos linePos, TextPos selectionStart, TextPos selectionEnd,
                std::span<ui::Cell> cells, const LineColours& colours, const CharClassTable& classes);

// The same for the columns firstColumn ... firstColumn + cells.size(),
// going on from a point of the line at or before firstColumn (its start, or
// a point an earlier call answered). Answers the last character of the
// line that begins at or before firstColumn, as a point to go on from next
// time; the point it was given when there is none.
FormatPoint FormatLineFrom(const GapBuffer& text, FormatPoint from, int firstColumn, TextPos selectionStart,
                           TextPos selectionEnd, std::span<ui::Cell> cells, const LineColours& colours,
                           const CharClassTable& classes);

// What a character that is no printable text is shown as: the code page's
// pictures for control characters, U+FFFD for a byte that is no UTF-8.
char32_t DisplayGlyph(char32_t character, bool invalidByte);

}  // namespace editor
