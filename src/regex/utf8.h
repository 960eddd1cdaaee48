#pragma once
// Characters as the regular-expression engine sees them. Text is UTF-8: one
// character is one valid UTF-8 sequence, standing for its code point, or a
// single byte that does not begin a valid sequence, which gets a code of
// its own above every code point, so that a stray byte never equals a real
// character (the byte 0xE9 is not the letter U+00E9).

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace regex {

// A code point (0 to 0x10FFFF) or InvalidByte(b).
using Character = std::uint32_t;

inline constexpr Character kInvalidByteBase = 0x110000;
constexpr Character InvalidByte(unsigned char byte) { return kInvalidByteBase + byte; }

// The most bytes one character takes.
inline constexpr std::size_t kMaxCharacterBytes = 4;

struct DecodedCharacter {
  Character code = 0;
  int length = 0;  // bytes taken, 1 to 4
};

// Decodes the character at the start of bytes, which holds at least one
// byte (and need hold no more than kMaxCharacterBytes). Overlong forms,
// surrogates, values beyond U+10FFFF and sequences cut short are not
// valid: their first byte is one character alone.
DecodedCharacter DecodeUtf8(std::span<const unsigned char> bytes);

// The UTF-8 bytes of a code point (an invalid byte's code gives that byte).
std::string EncodeUtf8(Character c);

}  // namespace regex
