/*
 * Converts palette bytes to hexadecimal text and back, high digit first, so 0x1F is written as
 * "1F".
 */
#include "config/palette_text.h"

namespace config {

namespace {

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

void ParseColors(std::string_view value, std::vector<std::uint8_t>& palette) {
  // An odd last digit is ignored: "1F2" sets entry 0 and leaves entry 1, since 2 * 1 + 1 is not
  // below 3.
  for (std::size_t entry = 0; entry < palette.size() && 2 * entry + 1 < value.size(); ++entry) {
    int high = HexDigitValue(value[2 * entry]);
    int low = HexDigitValue(value[2 * entry + 1]);
    // Entries already set stay changed.
    if (high < 0 || low < 0) return;
    palette[entry] = static_cast<std::uint8_t>(high * 16 + low);
  }
}

std::string FormatColors(const std::vector<std::uint8_t>& palette) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (std::uint8_t attr : palette) {
    text += kDigits[attr >> 4];
    text += kDigits[attr & 0x0F];
  }
  return text;
}

}  // namespace config
