#include "platform/file_mask.h"

#include "platform/upcase.h"

namespace platform {

namespace {

// '*' and '?' matching with one point of return: on a mismatch, the last
// '*' takes one more character and the match resumes after it.
bool MatchesPattern(std::string_view name, std::string_view pattern) {
  std::size_t n = 0, p = 0;
  std::size_t starAt = std::string_view::npos, nameAtStar = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starAt = p++;
      nameAtStar = n;
    } else if (p < pattern.size() && (pattern[p] == '?' || UpCaseChar(pattern[p]) == UpCaseChar(name[n]))) {
      ++p;
      ++n;
    } else if (starAt != std::string_view::npos) {
      p = starAt + 1;
      n = ++nameAtStar;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace

bool MatchesFileMask(std::string_view name, std::string_view mask) {
  if (mask.empty()) return false;
  if (MatchesPattern(name, mask)) return true;
  if (mask.ends_with(".*")) return MatchesPattern(name, mask.substr(0, mask.size() - 2));
  if (mask.ends_with('.') && name.find('.') == std::string_view::npos)
    return MatchesPattern(name, mask.substr(0, mask.size() - 1));
  return false;
}

}  // namespace platform
