#pragma once
// The character classes the editor works with: the configured table
// ("SyntaxChars="), with every byte from 128 up counted as a letter. Text
// is UTF-8, so those bytes are parts of characters of some script, never
// the code-page signs the configured table may give them; a word of any
// script is a word, and its characters colour as text.

#include "editor/gap_buffer.h"

namespace editor {

const CharClassTable& EditorCharClasses();

// Whether byte c belongs to a word (a letter or a digit) for the
// whole-word searches.
bool IsWordCharacter(std::uint8_t c);

}  // namespace editor
