#include "files/mask_list.h"

#include <string>

#include "platform/upcase.h"

namespace files {

namespace {

constexpr char kMaskSeparator = ',';

// The length of the UTF-8 character that starts name at n (1 for a byte
// that starts none), so that "?" stands for one character as the user sees
// it.
std::size_t CharLength(std::string_view name, std::size_t n) {
  const auto lead = static_cast<unsigned char>(name[n]);
  std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  if (n + length > name.size()) return 1;
  for (std::size_t i = 1; i < length; ++i)
    if ((static_cast<unsigned char>(name[n + i]) & 0xC0) != 0x80) return 1;
  return length;
}

// A mask in the form a plain wildcard match understands: every "*" but a
// last one is followed by "." (a "*" must stop before a dot of the name),
// "?" after such a "*" becomes that dot, and runs of "*" are folded (a
// last run of two or more still asks for a dot after the first). Empty
// when the mask cannot match any name ("*x" asks for a dot that is an x).
bool Normalise(std::string_view mask, std::string& out) {
  out.clear();
  std::size_t i = 0;
  while (i < mask.size()) {
    if (mask[i] != '*') {
      out += mask[i++];
      continue;
    }
    std::size_t run = 0;
    while (i < mask.size() && mask[i] == '*') ++i, ++run;
    if (i == mask.size()) {
      out += run == 1 ? "*" : "*.*";
      return true;
    }
    if (mask[i] != '.' && mask[i] != '?') return false;
    out += "*.";
    ++i;
  }
  return true;
}

// Wildcard match with one point of return: on a mismatch the last "*"
// takes one more character and matching resumes after it.
bool MatchesWildcards(std::string_view name, std::string_view mask) {
  std::size_t n = 0, m = 0;
  std::size_t starAt = std::string_view::npos, nameAtStar = 0;
  while (n < name.size()) {
    if (m < mask.size() && mask[m] == '*') {
      starAt = m++;
      nameAtStar = n;
    } else if (m < mask.size() && mask[m] == '?') {
      ++m;
      n += CharLength(name, n);
    } else if (m < mask.size() && platform::UpCaseChar(mask[m]) == platform::UpCaseChar(name[n])) {
      ++m;
      ++n;
    } else if (starAt != std::string_view::npos) {
      m = starAt + 1;
      n = ++nameAtStar;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  return m == mask.size();
}

}  // namespace

MaskList::MaskList(std::string_view masks) {
  std::string normalised;
  while (true) {
    const std::size_t comma = masks.find(kMaskSeparator);
    const std::string_view mask = masks.substr(0, comma);
    if (!mask.empty() && Normalise(mask, normalised)) masks_.push_back(normalised);
    if (comma == std::string_view::npos) return;
    masks.remove_prefix(comma + 1);
  }
}

bool MaskList::matches(std::string_view name) const {
  for (const std::string& mask : masks_)
    if (MatchesWildcards(name, mask)) return true;
  return false;
}

bool MatchMaskList(std::string_view name, std::string_view masks) { return MaskList(masks).matches(name); }

}  // namespace files
