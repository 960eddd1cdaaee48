#include "config/syntax_chars.h"


namespace config {

namespace {

constexpr int kNamedGroups = 10;  // classes 0x00 ... 0x90
// A code escape has at most three digits, so a digit character that follows
// an escaped control code in the same group stays a character of its own.
constexpr int kMaxEscapeDigits = 3;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

CharClasses ParseSyntaxChars(std::string_view value) {
  CharClasses table;
  table.fill(kClassOther);
  int group = 0;
  std::size_t i = 0;
  while (i < value.size() && group < kNamedGroups) {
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
    if (code <= 255) table[code] = static_cast<std::uint8_t>(group * 0x10);
  }
  return table;
}

namespace {

// The characters of one group. Characters stand for themselves except "|"
// and "\\", which are escaped, and control codes: CR and LF always (a line
// cannot hold them), the others too when rawControls is false. Escaped
// codes come last in the group, where no digit can follow and lengthen
// them, so each is as short as it can be.
std::string GroupText(const CharClasses& table, int group, bool rawControls) {
  std::string plain, escaped;
  for (int code = 0; code < 256; ++code) {
    if (table[code] != group * 0x10) continue;
    char c = static_cast<char>(code);
    bool lineBreak = c == '\r' || c == '\n';
    if (code < 32 && (lineBreak || !rawControls)) {
      escaped += '\\' + std::to_string(code);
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
// reader gives the groups after it nothing anyway).
std::string TableText(const CharClasses& table, bool rawControls, bool shortest = false) {
  std::string text;
  std::size_t end = 0;
  for (int group = 0; group < kNamedGroups; ++group) {
    std::string groupText = GroupText(table, group, rawControls);
    text += groupText;
    if (groupText.size() > 1) end = text.size() - 1;
  }
  if (shortest) text.resize(end);
  return text;
}

}  // namespace

std::string FormatSyntaxChars(const CharClasses& table, std::size_t room) {
  std::string readable = TableText(table, false);
  if (readable.size() <= room) return readable;
  // Every character once, at its shortest, and no bar that separates
  // nothing: no text that describes the table is shorter, so a table read
  // from a line fits a line again.
  return TableText(table, true, true);
}

}  // namespace config
