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

// Formats the line starting at linePos into cells (all of them, from
// column 0): the syntax state starts afresh on every line, a wide character
// takes a cell and a filler, and the cells after the line end are blanks in
// the attribute used last.
void FormatLine(const GapBuffer& text, TextPos linePos, TextPos selectionStart, TextPos selectionEnd,
                std::span<ui::Cell> cells, const LineColours& colours, const CharClassTable& classes);

// What a character that is no printable text is shown as: the code page's
// pictures for control characters, U+FFFD for a byte that is no UTF-8.
char32_t DisplayGlyph(char32_t character, bool invalidByte);

}  // namespace editor
