#pragma once
// What the scanner reads out of a single log line: the words it looks for
// ("line", "Warning", "Info:"), the parentheses, the numbers TeX and LaTeX
// write after them, and the column where a LaTeX message's text starts.
// Every line of the log passes through here, so the search is quick where
// the line says nothing of interest.

#include <array>
#include <cstddef>
#include <cstring>
#include <span>
#include <string_view>

#if defined(__SSE2__) && !defined(QB_LOGSCAN_NO_SIMD)
#include <emmintrin.h>
#endif

namespace logscan {

// The TeX engine that wrote a log; each breaks its long lines its own way.
enum class Engine {
  kPdfTeX,  // (and TeX itself) after max_print_line bytes
  kLuaTeX,  // after max_print_line bytes, or before a UTF-8 character that
            // would not fit, and now and then one byte later
  kXeTeX,   // after max_print_line characters
};

// How many bytes the UTF-8 sequence that begins with byte c takes; 1 for
// a byte that begins none.
std::size_t SequenceLength(char c);

// The engine named by a log's first line ("This is LuaHBTeX, Version ...").
Engine EngineOfLog(std::string_view firstLine);

// Whether the engine broke a line of `length` bytes that begins with text
// (which may be cut short of length) after it, at one of widths; next is
// the beginning of the following line (empty at the end of the log).
bool IsWrappedLine(Engine engine, std::span<const std::size_t> widths, std::size_t length, std::string_view text,
                   std::string_view next);

// What a line holds that the rules for normal lines look at, found in one
// pass over it: most lines hold none of it and need no closer look.
struct LineTraits {
  bool parentheses = false;                     // "(" or ")"
  bool lineWord = false;                        // "line", perhaps inside a longer word
  bool warningWord = false;                     // "Warning", perhaps inside a longer word
  bool info = false;                            // " Info:"
  std::size_t infoAt = std::string_view::npos;  // where the first "Info:" stands
  // Where the first "line" and the first "Warning" stand (perhaps inside
  // longer words), or npos: the searches for the words start there.
  std::size_t lineAt = std::string_view::npos;
  std::size_t warningAt = std::string_view::npos;
};

// Whether text begins with prefix; every line is held against several
// prefixes, and most differ at once. (The small functions that every line
// passes through are inline here.)
inline bool StartsWith(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  if (!prefix.empty() && (text[0] != prefix[0] || text[prefix.size() - 1] != prefix.back())) return false;
  if (prefix.size() > 1 && text[1] != prefix[1]) return false;
  return text.compare(0, prefix.size(), prefix) == 0;
}

// What each byte is to words and names: letters and the bytes of UTF-8
// sequences make words; they and "-", "_", "/" and "." join words into
// names of files. A word's ends are looked at for every word found, so
// this is a table rather than a chain of comparisons.
enum ByteClass : unsigned char { kWordByte = 1, kNameByte = 2 };
inline constexpr std::array<unsigned char, 256> kByteClasses = [] {
  std::array<unsigned char, 256> classes{};
  for (int c = 0; c < 256; ++c) {
    bool word = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0x80;
    bool name = word || c == '-' || c == '_' || c == '/' || c == '.';
    classes[static_cast<std::size_t>(c)] = static_cast<unsigned char>((word ? kWordByte : 0) | (name ? kNameByte : 0));
  }
  return classes;
}();

// Letters, and the bytes of UTF-8 sequences, make words.
inline bool IsWordByte(char c) { return (kByteClasses[static_cast<unsigned char>(c)] & kWordByte) != 0; }

// Letters and the bytes of UTF-8 sequences, and "-", "_", "/" and ".",
// which join words into names of files.
inline bool IsNameByte(char c) { return (kByteClasses[static_cast<unsigned char>(c)] & kNameByte) != 0; }

// Whether the `length` bytes at position at of text (with an "s" after
// them) stand as a word of their own, not part of a longer word or of a
// name: "line" does in "lines 12--15" and "on input line 12.", not in
// "outline.sty", "line-art.tex" or "Warning_notes".
inline bool StandsAsWord(std::string_view text, std::size_t at, std::size_t length) {
  std::size_t after = at + length;
  if (after < text.size() && text[after] == 's') ++after;
  bool startsWord = at == 0 || !IsNameByte(text[at - 1]);
  bool endsWord = after >= text.size() || !IsNameByte(text[after]) ||
                  (text[after] == '.' && (after + 1 == text.size() || !IsWordByte(text[after + 1])));
  return startsWord && endsWord;
}

// Whether text holds word at position at. The words are literals, so the
// comparison is a load or two, without a call.
inline bool HoldsAt(std::string_view text, std::size_t at, std::string_view word) {
  return at < text.size() && text.size() - at >= word.size() &&
         std::memcmp(text.data() + at, word.data(), word.size()) == 0;
}

// Where word stands in text from position from on, or npos: mostly right
// at from, where LineTraits found the start of it.
inline std::size_t FindFrom(std::string_view text, std::string_view word, std::size_t from) {
  return HoldsAt(text, from, word) ? from : text.find(word, from);
}

// FindWord's search through the text.
std::size_t SearchWord(std::string_view text, std::string_view word, std::size_t from);

// The position of word in text (or its plural with "s"), where it stands
// as a word (StandsAsWord); npos when there is none. from: where the
// search starts, when word is known to stand nowhere before it. Mostly
// LineTraits found it right there, which is looked at first, in line.
inline std::size_t FindWord(std::string_view text, std::string_view word, std::size_t from = 0) {
  if (HoldsAt(text, from, word) && StandsAsWord(text, from, word.size())) return from;
  return SearchWord(text, word, from);
}

// The traits of one of LogLines' lines (which may be read a little past
// their end, kLinePadding).
LineTraits TraitsOfLine(std::string_view text);

// The first place from at on where text holds a or b, or npos. The text
// must be one of LogLines' lines, as for TraitsOfLine.
inline std::size_t FindEither(std::string_view text, std::size_t at, char a, char b) {
#if defined(__SSE2__) && !defined(QB_LOGSCAN_NO_SIMD)
  for (; at < text.size(); at += 16) {
    __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
    __m128i found = _mm_or_si128(_mm_cmpeq_epi8(block, _mm_set1_epi8(a)), _mm_cmpeq_epi8(block, _mm_set1_epi8(b)));
    unsigned hits = static_cast<unsigned>(_mm_movemask_epi8(found));
    if (text.size() - at < 16) hits &= (1u << (text.size() - at)) - 1;
    if (hits != 0) return at + static_cast<std::size_t>(__builtin_ctz(hits));
  }
#else
  for (; at < text.size(); ++at)
    if (text[at] == a || text[at] == b) return at;
#endif
  return std::string_view::npos;
}

// Decimal digits from position at on, each worth the low four bits of its
// character, up to the first character outside the accepted set (a blank
// with anyCharacter, else any non-digit); the value stops growing where an
// int would overflow.
int DigitValue(std::string_view text, std::size_t at, bool anyCharacter);

// The source line a message names in one of the forms TeX and LaTeX give
// it: "on input line 12", "at lines 12--15", "detected at line 12",
// "l.12"; -1 when the text holds none. A number after "line" in other
// words ("see line 99 of the manual") is none. lineFrom: as from of
// FindWord for "line".
int NamedSourceLine(std::string_view text, std::size_t lineFrom = 0);

// The source line a normal line names: the number after the word "line"
// ("line 12", "lines 12--15", "on input line 12."), 0 when the word has
// no number after it, -1 when there is no such word.
int SourceLineIn(std::string_view text, std::size_t lineFrom = 0);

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
