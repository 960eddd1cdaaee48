/*
 * Flips single bits for characters below 256 and keeps the exceptions above them sorted, since
 * toggle and isException find them by binary search.
 */
#include "regex/character_set.h"

#include <algorithm>

namespace regex {

void CharacterSet::fill() {
  low_.fill(~std::uint64_t{0});
  high_ = true;
  exceptions_.clear();
}

void CharacterSet::toggle(Character c) {
  if (c < kLowCharacters) {
    // Character 65 is bit 1 of word 1.
    low_[c / 64] ^= std::uint64_t{1} << (c % 64);
    return;
  }
  auto at = std::lower_bound(exceptions_.begin(), exceptions_.end(), c);
  if (at != exceptions_.end() && *at == c)
    exceptions_.erase(at);
  else
    exceptions_.insert(at, c);
}

void CharacterSet::widenToInclude(const CharacterSet& other) {
  for (std::size_t i = 0; i < low_.size(); ++i) low_[i] |= other.low_[i];
  if (other.high_ || !other.exceptions_.empty()) {
    // The exceptions must go, because with high_ true they would be the characters left out.
    high_ = true;
    exceptions_.clear();
  }
}

bool CharacterSet::isException(Character c) const {
  return std::binary_search(exceptions_.begin(), exceptions_.end(), c);
}

}  // namespace regex
