#pragma once
// A CharacterSet is the set of characters one node of a compiled pattern
// consumes: a bit for every character below 256, and for the characters
// above one membership shared by all of them, inverted for the few listed
// as exceptions. A class toggles characters in and out, so a set is built
// by toggling, starting empty or full.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "regex/utf8.h"

namespace regex {

class CharacterSet {
 public:
  // Every character, listed or not.
  void fill();
  // Moves c into the set when it is out, out of it when it is in.
  void toggle(Character c);
  bool contains(Character c) const {
    if (c < kLowCharacters) return (low_[c / 64] >> (c % 64)) & 1;
    return high_ != isException(c);
  }
  bool empty() const;
  // The one character of a set that holds exactly one, or nothing.
  std::optional<Character> single() const;
  // Grows this set to hold every character of other, and for characters
  // above 255 possibly more: a cheap superset for a quick first test.
  void widenToInclude(const CharacterSet& other);

 private:
  static constexpr Character kLowCharacters = 256;
  bool isException(Character c) const;

  std::array<std::uint64_t, kLowCharacters / 64> low_{};
  bool high_ = false;                 // membership of the characters from 256 on
  std::vector<Character> exceptions_;  // sorted; these have the other membership
};

}  // namespace regex
