/*
 * Each method treats the bitmap and the characters above it separately; those that set high_ also
 * clear exceptions_, since the flag decides whether listed characters are in or out.
 */
#include "regex/character_set.h"

#include <algorithm>
#include <bit>

namespace regex {

void CharacterSet::fill() {
  low_.fill(~std::uint64_t{0});
  high_ = true;
  exceptions_.clear();
}

void CharacterSet::toggle(Character c) {
  if (c < kLowCharacters) {
    low_[c / 64] ^= std::uint64_t{1} << (c % 64);
    return;
  }
  // Inserting at the lower bound keeps the list sorted and free of duplicates, as isException's
  // binary search needs.
  auto at = std::lower_bound(exceptions_.begin(), exceptions_.end(), c);
  if (at != exceptions_.end() && *at == c)
    exceptions_.erase(at);
  else
    exceptions_.insert(at, c);
}

void CharacterSet::widenToInclude(const CharacterSet& other) {
  for (std::size_t i = 0; i < low_.size(); ++i) low_[i] |= other.low_[i];
  // If other holds only 300, this set still takes in every character from 256 on.
  if (other.high_ || !other.exceptions_.empty()) {
    high_ = true;
    exceptions_.clear();
  }
}

bool CharacterSet::empty() const {
  return !high_ && exceptions_.empty() && std::all_of(low_.begin(), low_.end(), [](std::uint64_t w) { return w == 0; });
}

std::optional<Character> CharacterSet::single() const {
  if (high_) return std::nullopt;
  // With high_ false, the exceptions are themselves members.
  int count = static_cast<int>(exceptions_.size());
  for (std::uint64_t word : low_) count += std::popcount(word);
  if (count != 1) return std::nullopt;
  if (!exceptions_.empty()) return exceptions_.front();
  // The one member is a bit here: 97 is bit 33 of word 1, 64 + 33.
  for (std::size_t i = 0; i < low_.size(); ++i)
    if (low_[i] != 0) return static_cast<Character>(i * 64 + static_cast<std::size_t>(std::countr_zero(low_[i])));
  return std::nullopt;
}

bool CharacterSet::isException(Character c) const {
  return std::binary_search(exceptions_.begin(), exceptions_.end(), c);
}

}  // namespace regex
