/*
 * Walks a text in two pieces by one position counter, decoding a character per call and advancing
 * by the bytes it took.
 */
#include "regex/utf8_supply.h"

#include <algorithm>
#include <array>

namespace regex {

Utf8CharacterSupply::Utf8CharacterSupply(std::string_view first, std::string_view second, Position from,
                                         Position end)
    : first_(first),
      second_(second),
      next_(from),
      end_(std::min(end, static_cast<Position>(first.size() + second.size()))) {}

bool Utf8CharacterSupply::operator()(Character& character, Position& position) {
  if (next_ >= end_) return false;
  position = next_;
  unsigned char lead = byteAt(next_);
  // Most text is ASCII: a byte below 0x80 is a character alone.
  if (lead < 0x80) {
    character = lead;
    ++next_;
    return true;
  }
  // The bytes are gathered one by one because a character may straddle the two pieces, while the
  // decoder needs them contiguous. With two bytes left before end_, a three-byte character yields
  // its first byte alone, as invalid.
  std::array<unsigned char, kMaxCharacterBytes> bytes{lead};
  Position available = std::min<Position>(end_ - next_, kMaxCharacterBytes);
  for (Position i = 1; i < available; ++i) bytes[i] = byteAt(next_ + i);
  DecodedCharacter decoded = DecodeUtf8(std::span(bytes.data(), available));
  character = decoded.code;
  next_ += static_cast<Position>(decoded.length);
  return true;
}

}  // namespace regex
