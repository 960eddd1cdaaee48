#pragma once
// The user's start-up arguments as the one command tail that the launcher
// hands to the shell: words joined by blanks and quoted where needed, so
// that the shell's word splitting gives back exactly the words the user
// gave, blanks and quotes in file names included.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace launcher {

// The longest tail the shell reads: room for a few names of the longest
// length the system takes, quoted.
inline constexpr std::size_t kMaxUserTailLength = 16384;

// The word written so that the command-word splitter reads it back as this
// one word: as it stands when it holds no blank and no quote, otherwise in
// double quotes, with each double quote of its own written as '"'.
std::string QuoteTailWord(std::string_view word);

// The words as a tail, or nothing when the tail would be longer than
// kMaxUserTailLength characters.
std::optional<std::string> BuildUserTail(const std::vector<std::string>& words);

}  // namespace launcher
