#pragma once
// A Utf8CharacterSupply serves the characters of a UTF-8 text to the
// matcher, one decoded character at a time, each at the position of its
// first byte. The text may lie in two pieces that follow each other, as a
// gap buffer holds it before and after its gap; a character may straddle
// them. After a match, next() is where the match ends.
//
//   regex::Utf8CharacterSupply supply(beforeGap, afterGap, cursor, length);
//   std::int64_t start = regex::RegexMatch(std::ref(supply));
//   if (start != regex::kNoMatch) select(start, supply.next());

#include <string_view>

#include "regex/regex.h"

namespace regex {

class Utf8CharacterSupply {
 public:
  // The text first + second, from position `from` up to (not including)
  // `end`, which lies at most at the end of the text; a character is never
  // decoded from bytes at or after `end`.
  Utf8CharacterSupply(std::string_view first, std::string_view second, Position from, Position end);
  // All of text.
  explicit Utf8CharacterSupply(std::string_view text)
      : Utf8CharacterSupply(text, {}, 0, static_cast<Position>(text.size())) {}

  bool operator()(Character& character, Position& position);
  // The position of the next character to deliver.
  Position next() const { return next_; }

 private:
  unsigned char byteAt(Position p) const {
    return static_cast<unsigned char>(p < first_.size() ? first_[p] : second_[p - first_.size()]);
  }

  std::string_view first_, second_;
  Position next_;
  Position end_;
};

}  // namespace regex
