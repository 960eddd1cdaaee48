#pragma once
// The editor's search engine: the search options, the search text and the
// replacement that every editor window shares, the records the find and
// replace dialogs exchange, and Search, which finds the next occurrence at
// or after the cursor and selects it. The commands built on it (find,
// replace, repeat search) are EditorView's; the dialogs are in
// search_dialogs.h.
//
// A plain search compares bytes (without case, a-z match A-Z as
// platform::UpCaseChar pairs them); a regular expression runs the shared
// compiled pattern over the text's UTF-8 characters. Either may find text
// with NUL bytes or invalid UTF-8 in it, and an occurrence never starts
// inside a character of several bytes unless the text itself is broken
// there.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/bounded_string.h"
#include "editor/gap_buffer.h"

namespace editor {

class EditorView;

// The bits of the SearchFlags setting.
enum SearchOption : std::uint16_t {
  soCaseSensitive = 0x0001,      // plain text only: a pattern always matches exactly
  soWholeWords = 0x0002,         // no word character just before or just after
  soRegularExpression = 0x0004,  // the search text is a pattern
  soPromptOnReplace = 0x0008,    // ask before each replacement
  soReplaceAll = 0x0010,         // go on after each replacement
  soReplacing = 0x0020,          // set by replace, cleared by find, kept by repeat search
};

// The longest search text and replacement, in bytes.
inline constexpr std::size_t kSearchTextLength = 79;

// The find dialog's record: the options, then the search text,
// NUL-terminated. The file viewer's find exchanges the same record.
struct FindRecord {
  std::uint16_t options = 0;
  char findText[kSearchTextLength + 1] = {};
};

// The replace dialog's record: replacement, options, search text.
struct ReplaceRecord {
  char replaceText[kSearchTextLength + 1] = {};
  std::uint16_t options = 0;
  char findText[kSearchTextLength + 1] = {};
};

// The search text and the replacement, kept for the whole run; the
// options are the SearchFlags setting.
struct SearchState {
  platform::BoundedString<kSearchTextLength> findText;
  platform::BoundedString<kSearchTextLength> replaceText;
};
SearchState& searchState();

// With soRegularExpression in the options, compiles the search text as
// the shared pattern that every later search reuses. False when it does
// not compile: the pattern is discarded (a repeated search finds nothing)
// and the user is told (request 14). An empty text compiles nothing and is
// never found.
bool PrepareSearchPattern();

// A piece of text, start ... end.
struct TextRange {
  TextPos start = 0;
  TextPos end = 0;
};

// The first occurrence at or after from that the options accept: of text
// itself, or with soRegularExpression of the shared compiled pattern
// (text then only has to be non-empty). Nothing for an empty text.
std::optional<TextRange> FindOccurrence(const GapBuffer& buffer, TextPos from, std::string_view text,
                                        std::uint16_t options);

// Finds the next occurrence at or after the cursor, selects it with the
// cursor at its end and scrolls to it, centring its line when it was out
// of view. False, with nothing changed, when there is none.
bool Search(EditorView& view, std::string_view text, std::uint16_t options);

}  // namespace editor
