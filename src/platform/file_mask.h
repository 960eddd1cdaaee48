#pragma once
// DOS file masks as the directory search understands them, for names of
// any length: '*' stands for any run of characters (dots included), '?' for
// exactly one character, and letters match without regard to case.

#include <string_view>

namespace platform {

// True when name matches mask. Besides the plain match, a mask ending in
// ".*" also matches a name without that extension ("*.*" matches every
// name, "chap1.*" matches "chap1"), and a mask ending in "." matches a
// name that has no dot ("*." lists the names without an extension).
// An empty mask matches nothing.
bool MatchesFileMask(std::string_view name, std::string_view mask);

}  // namespace platform
