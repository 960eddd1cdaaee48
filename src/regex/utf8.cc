#include "regex/utf8.h"

namespace regex {

namespace {

// The bytes that begin a sequence of two or more, with the length of the
// sequence and the range its second byte must lie in; the range keeps out
// overlong forms, surrogates and values beyond U+10FFFF. Every later byte
// lies in 0x80 to 0xBF.
struct LeadBytes {
  unsigned char first, last;
  int length;
  unsigned char secondLow, secondHigh;
};

constexpr LeadBytes kLeadBytes[] = {
    {0xC2, 0xDF, 2, 0x80, 0xBF},
    {0xE0, 0xE0, 3, 0xA0, 0xBF},
    {0xE1, 0xEC, 3, 0x80, 0xBF},
    {0xED, 0xED, 3, 0x80, 0x9F},
    {0xEE, 0xEF, 3, 0x80, 0xBF},
    {0xF0, 0xF0, 4, 0x90, 0xBF},
    {0xF1, 0xF3, 4, 0x80, 0xBF},
    {0xF4, 0xF4, 4, 0x80, 0x8F},
};

// The value bits a lead byte carries, by sequence length.
constexpr unsigned char kLeadPayload[] = {0, 0x7F, 0x1F, 0x0F, 0x07};

const LeadBytes* FindLead(unsigned char byte) {
  for (const LeadBytes& lead : kLeadBytes)
    if (byte >= lead.first && byte <= lead.last) return &lead;
  return nullptr;
}

}  // namespace

DecodedCharacter DecodeUtf8(std::span<const unsigned char> bytes) {
  unsigned char first = bytes[0];
  if (first < 0x80) return {first, 1};
  DecodedCharacter invalid{InvalidByte(first), 1};
  const LeadBytes* lead = FindLead(first);
  if (lead == nullptr || bytes.size() < static_cast<std::size_t>(lead->length)) return invalid;
  if (bytes[1] < lead->secondLow || bytes[1] > lead->secondHigh) return invalid;
  Character code = first & kLeadPayload[lead->length];
  for (int i = 1; i < lead->length; ++i) {
    unsigned char byte = bytes[static_cast<std::size_t>(i)];
    if ((byte & 0xC0) != 0x80) return invalid;
    code = (code << 6) | (byte & 0x3F);
  }
  return {code, lead->length};
}

std::string EncodeUtf8(Character c) {
  std::string bytes;
  if (c >= kInvalidByteBase) {
    bytes.push_back(static_cast<char>(c - kInvalidByteBase));
  } else if (c < 0x80) {
    bytes.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    bytes = {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
  } else if (c < 0x10000) {
    bytes = {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
             static_cast<char>(0x80 | (c & 0x3F))};
  } else {
    bytes = {static_cast<char>(0xF0 | (c >> 18)), static_cast<char>(0x80 | ((c >> 12) & 0x3F)),
             static_cast<char>(0x80 | ((c >> 6) & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
  }
  return bytes;
}

}  // namespace regex
