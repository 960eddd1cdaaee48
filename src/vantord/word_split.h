#pragma once
// Splitting a command text into the words of a program's argument list.

#include <string>
#include <string_view>
#include <vector>

namespace vantord {

// Blanks and tabs separate words; a pair of double or single quotes groups
// what is between them into the word (the quotes themselves are dropped);
// nothing else is interpreted. A quote without its partner is an ordinary
// character.
std::vector<std::string> SplitWords(std::string_view text);

}  // namespace vantord
