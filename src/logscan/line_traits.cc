#include "logscan/line_traits.h"

#include <algorithm>
#include <climits>
#include <cstring>

#if defined(__SSE2__) && !defined(QB_LOGSCAN_NO_SIMD)
#include <emmintrin.h>
#endif

#include "logscan/log_lines.h"
#include "logscan/log_messages.h"

namespace logscan {

namespace {

// Whether text holds word at position at; the word's length is known
// when this is compiled, so the comparison needs no call.
template <std::size_t N>
bool HasAt(std::string_view text, std::size_t at, const char (&word)[N]) {
  return text.size() - at >= N - 1 && std::memcmp(text.data() + at, word, N - 1) == 0;
}

// Notes which word starts at position at of text, a byte that may begin
// one of them.
void NoteWord(std::string_view text, std::size_t at, LineTraits& traits) {
  switch (text[at]) {
    case 'l':
      if (!traits.lineWord && HasAt(text, at, "line")) {
        traits.lineWord = true;
        traits.lineAt = at;
      }
      break;
    case 'W':
      if (!traits.warningWord && HasAt(text, at, "Warning")) {
        traits.warningWord = true;
        traits.warningAt = at;
      }
      break;
    case 'I':
      if (HasAt(text, at, "Info:")) {
        if (traits.infoAt == std::string_view::npos) traits.infoAt = at;
        traits.info = traits.info || (at > 0 && text[at - 1] == ' ');
      }
      break;
  }
}

// The characters of text: the bytes that do not go on a UTF-8 sequence.
std::size_t CharacterCount(std::string_view text) {
  std::size_t count = 0;
  for (char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

// How the engines name themselves at the start of their logs.
struct EngineBanner {
  std::string_view banner;
  Engine engine;
};
constexpr EngineBanner kEngineBanners[] = {
    {"This is LuaTeX", Engine::kLuaTeX},
    {"This is LuaHBTeX", Engine::kLuaTeX},
    {"This is LuajitTeX", Engine::kLuaTeX},
    {"This is XeTeX", Engine::kXeTeX},
};

// Whether the word before position at of text (with one blank between) is
// word. (A literal: the comparison is a load or two.)
inline bool WordBefore(std::string_view text, std::size_t at, std::string_view word) {
  if (at < word.size() + 1 || text[at - 1] != ' ') return false;
  std::size_t start = at - 1 - word.size();
  return HoldsAt(text, start, word) && (start == 0 || !IsWordByte(text[start - 1]));
}

}  // namespace

std::size_t SequenceLength(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  if (u >= 0xF0) return 4;
  if (u >= 0xE0) return 3;
  if (u >= 0xC0) return 2;
  return 1;
}

Engine EngineOfLog(std::string_view firstLine) {
  for (const EngineBanner& banner : kEngineBanners)
    if (firstLine.starts_with(banner.banner)) return banner.engine;
  return Engine::kPdfTeX;
}

// pdfTeX's lines are as long as the width. LuaTeX breaks before a UTF-8
// character whose bytes would reach the width, so that its lines may fall
// up to three bytes short of it, and some of its lines run one byte over.
// XeTeX counts characters, however many bytes each takes.
bool IsWrappedLine(Engine engine, std::span<const std::size_t> widths, std::size_t length, std::string_view text,
                   std::string_view next) {
  for (std::size_t width : widths) {
    switch (engine) {
      case Engine::kPdfTeX:
        if (length == width) return true;
        break;
      case Engine::kLuaTeX:
        if (length == width || length == width + 1) return true;
        if (length < width && length + 3 >= width && !next.empty() && length + SequenceLength(next.front()) >= width &&
            SequenceLength(next.front()) > 1)
          return true;
        break;
      case Engine::kXeTeX:
        if (length >= width && text.size() == length && CharacterCount(text) == width) return true;
        break;
    }
  }
  return false;
}

// Every line is held against several prefixes; most differ at once.

std::size_t SearchWord(std::string_view text, std::string_view word, std::size_t from) {
  for (std::size_t at = text.find(word, from); at != std::string_view::npos; at = text.find(word, at + 1))
    if (StandsAsWord(text, at, word.size())) return at;
  return std::string_view::npos;
}

// Every line of the log passes here, so where the processor compares 16
// bytes at once, it does: the words are looked at only where their first
// two letters stand ("li", "Wa", "In"), and most blocks hold none. The
// line must be one of LogLines', which may be read past its end
// (kLinePadding); the bytes there are not looked at.
LineTraits TraitsOfLine(std::string_view text) {
  LineTraits traits;
#if defined(__SSE2__) && !defined(QB_LOGSCAN_NO_SIMD)
  static_assert(kLinePadding >= 16 + 1);
  auto equal = [](__m128i block, char c) { return _mm_cmpeq_epi8(block, _mm_set1_epi8(c)); };
  // The bytes of the 16 at `at` where a word may start, and in found
  // those that are "(" or ")" (the two differ in the lowest bit only).
  auto examine = [&](std::size_t at, __m128i& found) {
    __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
    __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at + 1));
    found = equal(_mm_or_si128(block, _mm_set1_epi8(1)), ')');
    __m128i words = _mm_or_si128(_mm_and_si128(equal(block, 'l'), equal(next, 'i')),
                                 _mm_or_si128(_mm_and_si128(equal(block, 'W'), equal(next, 'a')),
                                              _mm_and_si128(equal(block, 'I'), equal(next, 'n'))));
    return static_cast<unsigned>(_mm_movemask_epi8(words));
  };
  __m128i parentheses = _mm_setzero_si128();
  std::size_t at = 0;
  for (; text.size() - at >= 16; at += 16) {
    __m128i found;
    for (unsigned hits = examine(at, found); hits != 0; hits &= hits - 1)
      NoteWord(text, at + static_cast<std::size_t>(__builtin_ctz(hits)), traits);
    parentheses = _mm_or_si128(parentheses, found);
  }
  unsigned anyParenthesis = static_cast<unsigned>(_mm_movemask_epi8(parentheses));
  if (at < text.size()) {  // the last block reaches past the line
    unsigned valid = (1u << (text.size() - at)) - 1;
    __m128i found;
    for (unsigned hits = examine(at, found) & valid; hits != 0; hits &= hits - 1)
      NoteWord(text, at + static_cast<std::size_t>(__builtin_ctz(hits)), traits);
    anyParenthesis |= static_cast<unsigned>(_mm_movemask_epi8(found)) & valid;
  }
  traits.parentheses = anyParenthesis != 0;
#else
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] == '(' || text[at] == ')') traits.parentheses = true;
    NoteWord(text, at, traits);
  }
#endif
  return traits;
}

// Decimal digits from position at on, each worth the low four bits of its
// character, up to the first character outside the accepted set; the
// value stops growing where an int would overflow.
int DigitValue(std::string_view text, std::size_t at, bool anyCharacter) {
  long value = 0;
  for (; at < text.size(); ++at) {
    char c = text[at];
    if (anyCharacter ? c == ' ' : (c < '0' || c > '9')) break;
    value = std::min<long>(value * 10 + (c & 0x0F), INT_MAX);
  }
  return static_cast<int>(value);
}

int NamedSourceLine(std::string_view text, std::size_t lineFrom) {
  auto findFrom = [text](std::size_t from) {
    std::size_t at = from >= text.size() ? std::string_view::npos : FindWord(text.substr(from), "line");
    return at == std::string_view::npos ? at : from + at;
  };
  for (std::size_t at = FindWord(text, "line", lineFrom); at != std::string_view::npos; at = findFrom(at + 4)) {
    if (!WordBefore(text, at, "input") && !WordBefore(text, at, "at")) continue;
    std::size_t digits = at + 4;
    if (digits < text.size() && text[digits] == 's') ++digits;
    if (digits >= text.size() || text[digits] != ' ') continue;
    ++digits;
    if (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') return DigitValue(text, digits, false);
  }
  for (std::size_t at = text.find("l."); at != std::string_view::npos; at = text.find("l.", at + 1)) {
    bool startsWord = at == 0 || !IsWordByte(text[at - 1]);
    if (startsWord && at + 2 < text.size() && text[at + 2] >= '0' && text[at + 2] <= '9')
      return DigitValue(text, at + 2, false);
  }
  return kNoSourceLine;
}

// The source line a normal line names: the number after the word "line"
// ("line 12", "lines 12--15", "on input line 12."), 0 when the word has
// no number after it, -1 when there is no such word.
int SourceLineIn(std::string_view text, std::size_t lineFrom) {
  std::size_t at = FindWord(text, "line", lineFrom);
  if (at == std::string_view::npos) return kNoSourceLine;
  at += 5;  // the word and the blank (or "s") after it
  while (at < text.size() && text[at] == ' ') ++at;
  return DigitValue(text, at, false);
}
// The source line of an "l.12 \foo" line: every character up to a blank.
int ErrorSourceLine(std::string_view text) { return DigitValue(text, 2, true); }

// The column where the text of a LaTeX message starts: after "Warning:"
// or "Info:" and the blanks that follow; 0 when the line has neither.
// at: where the keyword stands.
std::size_t HeaderColumnAt(std::string_view text, std::size_t at, std::string_view keyword) {
  if (at == std::string_view::npos) return 0;
  at += keyword.size();
  while (at < text.size() && text[at] == ' ') ++at;
  return at;
}

std::size_t HeaderColumn(std::string_view text, std::string_view keyword) {
  return HeaderColumnAt(text, text.find(keyword), keyword);
}

// LaTeX continues a message on further lines that start with blanks or
// with the package name in parentheses, padded to the message's column:
//   Package hyperref Warning: Token not allowed in a PDF string (Unicode):
//   (hyperref)                removing `math shift' on input line 4.
bool IsAlignedContinuation(std::string_view text, std::size_t column) {
  if (column == 0 || text.size() < column) return false;
  // Either way the line starts with a blank or "(", and a blank or ")"
  // stands just before the column: most lines fail at once.
  if ((text[0] != ' ' && text[0] != '(') || (text[column - 1] != ' ' && text[column - 1] != ')')) return false;
  std::size_t at = 0;
  if (text[0] == '(') {  // "(name)": no blank inside, ending before the column
    for (at = 1; at < column && text[at] != ')'; ++at)
      if (text[at] == ' ') return false;
    if (at == column) return false;
    ++at;
  }
  for (std::size_t i = at; i < column; ++i)
    if (text[i] != ' ') return false;
  return at < column || text[0] == '(';
}

}  // namespace logscan
