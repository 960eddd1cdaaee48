#pragma once
// What the scanner reads out of a single log line: the words it looks for
// ("line", "Warning", "Info:"), the parentheses, the numbers TeX and LaTeX
// write after them, and the column where a LaTeX message's text starts.
// Every line of the log passes through here, so the search is quick where
// the line says nothing of interest.

#include <cstddef>
#include <string_view>

namespace logscan {

// What a line holds that the rules for normal lines look at, found in one
// pass over it: most lines hold none of it and need no closer look.
struct LineTraits {
  bool parentheses = false;  // "(" or ")"
  bool lineWord = false;     // "line", perhaps inside a longer word
  bool warningWord = false;  // "Warning", perhaps inside a longer word
  bool info = false;         // " Info:"
  std::size_t infoAt = std::string_view::npos;  // where the first "Info:" stands
};

// Whether text begins with prefix; every line is held against several
// prefixes, and most differ at once.
bool StartsWith(std::string_view text, std::string_view prefix);

// Letters, and the bytes of UTF-8 sequences, make words.
bool IsWordByte(char c);

// The position of word in text (or its plural with "s"), where it is not
// part of a longer word; npos when there is none. "outline.sty" holds no
// "line", "lines 12--15" does.
std::size_t FindWord(std::string_view text, std::string_view word);

// The traits of one of LogLines' lines (which may be read a little past
// their end, kLinePadding).
LineTraits TraitsOfLine(std::string_view text);

// The first place from at on where text holds a or b, or npos. The text
// must be one of LogLines' lines, as for TraitsOfLine.
std::size_t FindEither(std::string_view text, std::size_t at, char a, char b);

// Decimal digits from position at on, each worth the low four bits of its
// character, up to the first character outside the accepted set (a blank
// with anyCharacter, else any non-digit); the value stops growing where an
// int would overflow.
int DigitValue(std::string_view text, std::size_t at, bool anyCharacter);

// The source line a normal line names: the number after the word "line"
// ("line 12", "lines 12--15", "on input line 12."), 0 when the word has
// no number after it, -1 when there is no such word.
int SourceLineIn(std::string_view text);

// The source line of an "l.12 \foo" line: every character up to a blank.
int ErrorSourceLine(std::string_view text);

// The column where the text of a LaTeX message starts: after "Warning:"
// or "Info:" and the blanks that follow; 0 when the line has neither.
// at: where the keyword stands.
std::size_t HeaderColumnAt(std::string_view text, std::size_t at, std::string_view keyword);
std::size_t HeaderColumn(std::string_view text, std::string_view keyword);

// LaTeX continues a message on further lines that start with blanks or
// with the package name in parentheses, padded to the message's column:
//   Package hyperref Warning: Token not allowed in a PDF string (Unicode):
//   (hyperref)                removing `math shift' on input line 4.
bool IsAlignedContinuation(std::string_view text, std::size_t column);

}  // namespace logscan
