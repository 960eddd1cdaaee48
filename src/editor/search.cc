#include "editor/search.h"

#include <algorithm>
#include <string>

#include "config/settings.h"
#include "editor/char_classes.h"
#include "editor/editor_hooks.h"
#include "editor/editor_view.h"
#include "platform/upcase.h"
#include "regex/regex.h"
#include "regex/text_pieces.h"

namespace editor {

namespace {

std::string_view Chars(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

regex::TextPieces Pieces(const GapBuffer& buffer) { return {Chars(buffer.beforeGap()), Chars(buffer.afterGap())}; }

// The first position in bytes[from, end) holding either of two bytes, or
// end. Blocks of 16 bytes are tested without a branch per byte, which the
// compiler turns into a few vector instructions.
std::size_t FindEitherByte(const unsigned char* bytes, std::size_t from, std::size_t end, unsigned char a,
                           unsigned char b) {
  constexpr std::size_t kBlock = 16;
  for (; from + kBlock <= end; from += kBlock) {
    bool any = false;
    for (std::size_t i = 0; i < kBlock; ++i) any |= (bytes[from + i] == a) | (bytes[from + i] == b);
    if (any) break;
  }
  for (; from < end; ++from)
    if (bytes[from] == a || bytes[from] == b) return from;
  return end;
}

// The first occurrence of needle at or after from without regard to case:
// its first byte is looked for in both cases, and the rest compared where
// one was found.
std::optional<regex::Position> FindIgnoringCase(const regex::TextPieces& text, std::string_view needle,
                                                regex::Position from) {
  const auto length = static_cast<regex::Position>(needle.size());
  const regex::Position size = text.size();
  if (from > size || size - from < length) return std::nullopt;
  const regex::Position lastStart = size - length;
  const auto upper = static_cast<unsigned char>(platform::UpCaseChar(needle[0]));
  const unsigned char lower = upper >= 'A' && upper <= 'Z' ? static_cast<unsigned char>(upper - 'A' + 'a') : upper;
  auto holdsAt = [&](regex::Position p) {
    for (regex::Position i = 1; i < length; ++i)
      if (platform::UpCaseChar(static_cast<char>(text.at(p + i))) != platform::UpCaseChar(needle[i])) return false;
    return true;
  };
  regex::Position base = 0;
  for (std::string_view piece : {text.first(), text.second()}) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(piece.data());
    const regex::Position pieceEnd = base + static_cast<regex::Position>(piece.size());
    const regex::Position stop = std::min(pieceEnd, lastStart + 1);
    for (regex::Position p = std::max(from, base); p < stop; ++p) {
      p = base + static_cast<regex::Position>(FindEitherByte(bytes, p - base, stop - base, upper, lower));
      if (p < stop && holdsAt(p)) return p;
    }
    base = pieceEnd;
  }
  return std::nullopt;
}

std::optional<TextRange> FindPlainText(const GapBuffer& buffer, TextPos from, std::string_view needle,
                                       bool caseSensitive) {
  const regex::TextPieces text = Pieces(buffer);
  const auto start = static_cast<regex::Position>(from);
  std::optional<regex::Position> found =
      caseSensitive ? text.find(needle, start, text.size()) : FindIgnoringCase(text, needle, start);
  if (!found) return std::nullopt;
  return TextRange{static_cast<TextPos>(*found), static_cast<TextPos>(*found + needle.size())};
}

std::optional<TextRange> FindPattern(const GapBuffer& buffer, TextPos from) {
  std::optional<regex::Match> match =
      regex::RegexFind(Chars(buffer.beforeGap()), Chars(buffer.afterGap()), static_cast<regex::Position>(from),
                       static_cast<regex::Position>(buffer.length()));
  if (!match) return std::nullopt;
  return TextRange{static_cast<TextPos>(match->start), static_cast<TextPos>(match->end)};
}

// The next candidate at or after from, whole word or not.
std::optional<TextRange> FindCandidate(const GapBuffer& buffer, TextPos from, std::string_view text,
                                       std::uint16_t options) {
  if (options & soRegularExpression) return FindPattern(buffer, from);
  return FindPlainText(buffer, from, text, (options & soCaseSensitive) != 0);
}

bool IsWholeWord(const GapBuffer& buffer, const TextRange& range) {
  if (range.start > 0 && IsWordCharacter(buffer.at(range.start - 1))) return false;
  if (range.end < buffer.length() && IsWordCharacter(buffer.at(range.end))) return false;
  return true;
}

// The position after the character that starts at p: one UTF-8 sequence,
// or one byte of broken text. A CR LF counts as two here, unlike in cursor
// movement, so that an occurrence starting at the LF is not passed over.
TextPos AfterCharacter(const GapBuffer& buffer, TextPos p) {
  constexpr TextPos kLongestSequence = 4;
  std::string bytes = buffer.text(p, std::min(buffer.length(), p + kLongestSequence));
  char32_t value = 0;
  int length = DecodeCharacter({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, value);
  return p + std::max(1, length);
}

}  // namespace

SearchState& searchState() {
  static SearchState state;
  return state;
}

bool PrepareSearchPattern() {
  if (!(config::settings().SearchFlags & soRegularExpression)) return true;
  const SearchState& state = searchState();
  if (state.findText.empty()) {
    regex::RegexFree();
    return true;
  }
  if (regex::RegexCompile(state.findText.view())) return true;
  regex::RegexFree();
  EditorDialog(kRequestBadPattern, nullptr);
  return false;
}

std::optional<TextRange> FindOccurrence(const GapBuffer& buffer, TextPos from, std::string_view text,
                                        std::uint16_t options) {
  if (text.empty()) return std::nullopt;
  for (TextPos pos = std::clamp<TextPos>(from, 0, buffer.length());;) {
    std::optional<TextRange> candidate = FindCandidate(buffer, pos, text, options);
    if (!candidate || !(options & soWholeWords) || IsWholeWord(buffer, *candidate)) return candidate;
    pos = AfterCharacter(buffer, candidate->start);
  }
}

bool Search(EditorView& view, std::string_view text, std::uint16_t options) {
  std::optional<TextRange> found = FindOccurrence(view.buffer(), view.cursorPos(), text, options);
  if (!found) return false;
  view.lock();
  view.setSelection(found->start, found->end, false);
  view.trackCursor(!view.cursorVisible());
  view.unlock();
  return true;
}

}  // namespace editor
