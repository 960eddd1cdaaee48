#include "config/syntax_chars.h"

#include <cstdio>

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

std::string FormatSyntaxChars(const CharClasses& table) {
  std::string text;
  for (int group = 0; group < kNamedGroups; ++group) {
    for (int code = 0; code < 256; ++code) {
      if (table[code] != group * 0x10) continue;
      char c = static_cast<char>(code);
      if (code < 32) {
        char escape[8];
        std::snprintf(escape, sizeof escape, "\\%03d", code);
        text += escape;
      } else if (c == '|' || c == '\\') {
        text += '\\';
        text += c;
      } else {
        text += c;
      }
    }
    text += '|';
  }
  return text;
}

}  // namespace config
