#pragma once
// The copies of changed texts made when the shell was ended from outside
// are listed in the desktop file's directory, so that the next start can
// tell the user where they are.

#include <string>
#include <vector>

#include "editor/rescue.h"

namespace shell {

inline constexpr const char* kRescueListName = "QUILLBOX.SAV";
// The most the list holds, in bytes.
inline constexpr std::size_t kMaxRescueListBytes = 16384;

// Adds the copies' names to the list in directory (ending in '/'), one
// full name a line, keeping the names listed before.
void RememberRescuedTexts(const std::string& directory, const std::vector<editor::RescuedText>& rescued);

// The copies the list in directory names that are still there, and the
// list removed. A list that is not the user's own is neither read nor
// removed; one that is too large is read only up to kMaxRescueListBytes.
std::vector<std::string> TakeRescuedTexts(const std::string& directory);

}  // namespace shell
