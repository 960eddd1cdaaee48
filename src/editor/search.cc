#include "editor/search.h"

#include <algorithm>
#include <functional>
#include <string>

#include "config/settings.h"
#include "editor/char_classes.h"
#include "editor/editor_hooks.h"
#include "editor/editor_view.h"
#include "platform/upcase.h"
#include "regex/regex.h"
#include "regex/utf8_supply.h"

namespace editor {

namespace {

std::string_view Chars(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

bool SameIgnoringCase(char a, char b) { return platform::UpCaseChar(a) == platform::UpCaseChar(b); }

// The first occurrence of needle in haystack at or after from.
std::size_t FindIn(std::string_view haystack, std::string_view needle, std::size_t from, bool caseSensitive) {
  if (from > haystack.size()) return std::string_view::npos;
  if (caseSensitive) return haystack.find(needle, from);
  auto found = std::search(haystack.begin() + static_cast<std::ptrdiff_t>(from), haystack.end(), needle.begin(),
                           needle.end(), SameIgnoringCase);
  return found == haystack.end() ? std::string_view::npos : static_cast<std::size_t>(found - haystack.begin());
}

// The first occurrence of needle at or after from in the text first +
// second (a gap buffer's two pieces), which may straddle the two.
std::optional<TextPos> FindPlainText(std::string_view first, std::string_view second, std::size_t from,
                                     std::string_view needle, bool caseSensitive) {
  if (from < first.size()) {
    std::size_t found = FindIn(first, needle, from, caseSensitive);
    if (found != std::string_view::npos) return static_cast<TextPos>(found);
    // What may straddle the pieces: the last bytes of the first joined to
    // the first bytes of the second, fewer than needle on each side.
    std::size_t overlap = std::min(first.size(), needle.size() - 1);
    std::size_t joinStart = std::max(from, first.size() - overlap);
    std::string join(first.substr(joinStart));
    join += second.substr(0, needle.size() - 1);
    found = FindIn(join, needle, 0, caseSensitive);
    if (found != std::string_view::npos) return static_cast<TextPos>(joinStart + found);
  }
  std::size_t found = FindIn(second, needle, from > first.size() ? from - first.size() : 0, caseSensitive);
  if (found == std::string_view::npos) return std::nullopt;
  return static_cast<TextPos>(first.size() + found);
}

std::optional<TextRange> FindPattern(const GapBuffer& buffer, TextPos from) {
  regex::Utf8CharacterSupply supply(Chars(buffer.beforeGap()), Chars(buffer.afterGap()),
                                    static_cast<regex::Position>(from), static_cast<regex::Position>(buffer.length()));
  std::int64_t start = regex::RegexMatch(std::ref(supply));
  if (start == regex::kNoMatch) return std::nullopt;
  return TextRange{static_cast<TextPos>(start), static_cast<TextPos>(supply.next())};
}

// The next candidate at or after from, whole word or not.
std::optional<TextRange> FindCandidate(const GapBuffer& buffer, TextPos from, std::string_view text,
                                       std::uint16_t options) {
  if (options & soRegularExpression) return FindPattern(buffer, from);
  std::optional<TextPos> start = FindPlainText(Chars(buffer.beforeGap()), Chars(buffer.afterGap()),
                                               static_cast<std::size_t>(from), text, options & soCaseSensitive);
  if (!start) return std::nullopt;
  return TextRange{*start, *start + static_cast<TextPos>(text.size())};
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
