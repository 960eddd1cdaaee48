#include "config/syntax_chars.h"

#include <algorithm>

namespace config {

namespace {

constexpr int kNamedGroups = 10;  // classes 0x00 ... 0x90
// After the ten bars a value may go on with codes of class 0xA0: a code
// from the upper half named there says that the upper half is spelt out.
constexpr int kOtherGroup = kNamedGroups;
// A code escape has at most three digits, so a digit character that follows
// an escaped control code in the same group stays a character of its own.
constexpr int kMaxEscapeDigits = 3;
// Codes from here on are no text of their own in UTF-8 (they are parts of
// longer sequences).
constexpr int kUpperHalf = 0x80;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool UpperHalfIsDefault(const CharClasses& table) {
  const CharClasses& defaults = DefaultCharClassTable();
  return std::equal(table.begin() + kUpperHalf, table.end(), defaults.begin() + kUpperHalf);
}

}  // namespace

CharClasses ParseSyntaxChars(std::string_view value) {
  CharClasses table;
  table.fill(kClassOther);
  bool namesUpperHalf = false;
  int group = 0;
  std::size_t i = 0;
  while (i < value.size() && group <= kOtherGroup) {
    char c = value[i++];
    if (c == '|') {
      ++group;
      continue;
    }
    int code = static_cast<unsigned char>(c);
    if (c == '\\') {
      if (i >= value.size()) break;
      if (IsDigit(value[i])) {
        code = 0;
        for (int digits = 0; digits < kMaxEscapeDigits && i < value.size() && IsDigit(value[i]);
             ++digits)
          code = code * 10 + (value[i++] - '0');
      } else {
        code = static_cast<unsigned char>(value[i++]);
      }
    }
    if (code > 255) continue;
    table[code] = static_cast<std::uint8_t>(group * 0x10);
    namesUpperHalf = namesUpperHalf || code >= kUpperHalf;
  }
  // A value that names no code of the upper half leaves it as it is by
  // default, so that a configuration written without it reads back the same.
  if (!namesUpperHalf) {
    const CharClasses& defaults = DefaultCharClassTable();
    std::copy(defaults.begin() + kUpperHalf, defaults.end(), table.begin() + kUpperHalf);
  }
  return table;
}

namespace {

// How the characters that are no plain ASCII are spelt: as escapes, or as
// the bytes themselves (shorter, for a value that must fit its line).
struct Spelling {
  bool rawControls = false;
  bool rawUpperHalf = false;
};

void AppendEscape(std::string& out, int code) { out += '\\' + std::to_string(code); }

// The characters of one group. Characters stand for themselves except "|"
// and "\\", which are escaped, and control codes: CR and LF always (a line
// cannot hold them), the others unless spelt raw; codes of the upper half
// are written only when upperHalf is true, as escapes unless spelt raw.
// Escaped codes come last in the group, where no digit can follow and
// lengthen them, so each is as short as it can be.
std::string GroupText(const CharClasses& table, int group, bool upperHalf, Spelling spelling) {
  std::string plain, escaped;
  for (int code = 0; code < 256; ++code) {
    if (table[code] != group * 0x10) continue;
    if (code >= kUpperHalf && !upperHalf) continue;
    char c = static_cast<char>(code);
    bool lineBreak = c == '\r' || c == '\n';
    if (code < 32 && (lineBreak || !spelling.rawControls)) {
      AppendEscape(escaped, code);
    } else if (code >= kUpperHalf && !spelling.rawUpperHalf) {
      AppendEscape(escaped, code);
    } else if (c == '|' || c == '\\') {
      plain += '\\';
      plain += c;
    } else {
      plain += c;
    }
  }
  return plain + escaped + '|';
}

// All ten groups, each ended by its bar; or, with shortest, only the groups
// up to the last one that holds a character, the last without its bar (the
// reader gives the groups after it nothing anyway). An upper half written
// whose codes are all of class 0xA0 names one of them after the ten bars.
std::string TableText(const CharClasses& table, bool upperHalf, Spelling spelling, bool shortest = false) {
  std::string text;
  std::size_t end = 0;
  for (int group = 0; group < kNamedGroups; ++group) {
    std::string groupText = GroupText(table, group, upperHalf, spelling);
    text += groupText;
    if (groupText.size() > 1) end = text.size() - 1;
  }
  const bool upperHalfNamed =
      std::any_of(table.begin() + kUpperHalf, table.end(), [](std::uint8_t c) { return c != kClassOther; });
  if (upperHalf && !upperHalfNamed) {
    if (spelling.rawUpperHalf) {
      text += static_cast<char>(kUpperHalf);
    } else {
      AppendEscape(text, kUpperHalf);
    }
    return text;
  }
  if (shortest) text.resize(end);
  return text;
}

}  // namespace

std::string FormatSyntaxChars(const CharClasses& table, std::size_t room) {
  const bool upperHalf = !UpperHalfIsDefault(table);
  std::string readable = TableText(table, upperHalf, Spelling{});
  if (readable.size() <= room) return readable;
  // Every character once, at its shortest, and no bar that separates
  // nothing: no text that describes the table is shorter, so a table read
  // from a line fits a line again.
  return TableText(table, upperHalf, Spelling{true, true}, true);
}

}  // namespace config
