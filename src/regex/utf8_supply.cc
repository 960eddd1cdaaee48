/*
 * Decodes a character whose lead byte is not ASCII, first gathering its bytes from either piece
 * into one array.
 */
#include "regex/utf8_supply.h"

namespace regex {

bool Utf8CharacterSupply::decode(unsigned char lead, Character& character) {
  std::array<unsigned char, kMaxCharacterBytes> bytes{lead};
  Position available = std::min<Position>(end_ - next_, kMaxCharacterBytes);
  for (Position i = 1; i < available; ++i) bytes[i] = text_.at(next_ + i);
  DecodedCharacter decoded = DecodeUtf8(std::span(bytes.data(), available));
  character = decoded.code;
  // An invalid sequence has length 1, so next_ still advances.
  next_ += static_cast<Position>(decoded.length);
  return true;
}

}  // namespace regex
