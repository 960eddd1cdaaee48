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
std::string FormatSyntaxChars(const CharClasses& table);

}  // namespace config
