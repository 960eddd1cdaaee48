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
//
// RegexFind does the same without a function call per character.

#include <algorithm>
#include <array>
#include <string_view>

#include "regex/regex.h"
#include "regex/text_pieces.h"

namespace regex {

class Utf8CharacterSupply {
 public:
  // The text first + second, from position `from` up to (not including)
  // `end`, which lies at most at the end of the text; a character is never
  // decoded from bytes at or after `end`.
  Utf8CharacterSupply(std::string_view first, std::string_view second, Position from, Position end)
      : text_(first, second), next_(from), end_(std::min(end, text_.size())) {}
  // All of text.
  explicit Utf8CharacterSupply(std::string_view text)
      : Utf8CharacterSupply(text, {}, 0, static_cast<Position>(text.size())) {}

  bool operator()(Character& character, Position& position) {
    if (next_ >= end_) return false;
    position = next_;
    unsigned char lead = text_.at(next_);
    // Most text is ASCII: a byte below 0x80 is a character alone.
    if (lead < 0x80) {
      character = lead;
      ++next_;
      return true;
    }
    return decode(lead, character);
  }
  // The position of the next character to deliver.
  Position next() const { return next_; }
  Position end() const { return end_; }
  const TextPieces& text() const { return text_; }
  // Goes on at p, which must begin a character of the text as it would be
  // delivered from here.
  void skipTo(Position p) { next_ = p; }

 private:
  bool decode(unsigned char lead, Character& character);

  TextPieces text_;
  Position next_;
  Position end_;
};

}  // namespace regex
