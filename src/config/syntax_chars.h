#pragma once
// The text form of the character-class table in "SyntaxChars=" lines: the
// characters of classes 0x00 ... 0x90 group by group, each group ended by
// "|"; characters the text does not name get class 0xA0.

#include <string>
#include <string_view>

#include "config/settings.h"

namespace config {

// The table a "SyntaxChars=" value describes.
CharClasses ParseSyntaxChars(std::string_view value);

// The "SyntaxChars=" value of a table; ParseSyntaxChars gives the table back.
// Control codes are written as escapes ("\\9") unless the value would then
// be longer than room; then they stand for themselves, all but CR and LF,
// and the bars of empty groups after the last one that holds a character
// are left out.
std::string FormatSyntaxChars(const CharClasses& table, std::size_t room = std::string::npos);

}  // namespace config
