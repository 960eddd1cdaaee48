#pragma once
// How many screen cells a character takes. Every view measures and draws
// text by this one rule, so that what a dialog, a list or the editor shows
// lines up with what the terminal does.

#include <cstddef>
#include <string>
#include <string_view>

namespace ui {

// Screen cells of a code point: 0 for combining marks and other characters
// drawn on the one before them (nonspacing and enclosing marks, format
// characters, Hangul medial vowels), 2 for East Asian wide and full-width
// characters and emoji, 1 otherwise. The tables follow the Unicode data the
// C library's wcwidth uses, so they agree with the terminal in a UTF-8
// locale without depending on the program's locale.
int CharacterCells(char32_t c);

// Cells taken by UTF-8 text (bytes that are no valid UTF-8 take one cell
// each, as they are shown).
int TextCells(std::string_view utf8);
int TextCells(std::u32string_view text);

// How many characters of text, from `from` on, fit in `cells` cells: the
// combining marks after the last one that fits come with it, a wide
// character that would need one cell more stays out.
std::size_t CharsInCells(std::u32string_view text, std::size_t from, int cells);

// The index after (before) the character at index i of text together with
// its combining marks: a cursor never stands between a letter and its accent.
std::size_t NextCharacter(std::u32string_view text, std::size_t i);
std::size_t PreviousCharacter(std::u32string_view text, std::size_t i);

// The index of the character that covers cell `cell` of text (text.size()
// beyond its end), for turning a column into a position.
std::size_t IndexAtCell(std::u32string_view text, int cell);

// The text without its first `cells` cells (a view scrolled sideways); a
// wide character cut in two is dropped whole and leaves a blank.
std::u32string DropCells(std::u32string_view text, int cells);

// The start of UTF-8 text that fits in `cells` cells.
std::string LeadingCells(const std::string& utf8, int cells);

// A file name shown in `cells` cells: whole when it fits, else "…" and the
// end of it from a "/" on (…/chapters/intro.tex), so that the file's own
// name stays in view; a name too long even for that keeps its last cells.
std::string PathTail(const std::string& utf8, int cells);

}  // namespace ui
