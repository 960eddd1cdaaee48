#pragma once
// The upper-case conversion the shell uses wherever it compares without
// regard to case (configuration keywords, file masks, searches). Linux has
// no national case map for single bytes, so only a-z change.

#include <string>
#include <string_view>

namespace platform {

constexpr char UpCaseChar(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string UpCaseString(std::string_view text);

}  // namespace platform
