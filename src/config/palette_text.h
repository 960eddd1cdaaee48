#pragma once
// The text form of the application palette in "Colors=" lines: two
// hexadecimal digits per entry, entry 1 first.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace config {

// Puts pair k of value into entry k of palette, as far as both reach; the
// palette keeps its length. Stops at a character that is no hex digit.
void ParseColors(std::string_view value, std::vector<std::uint8_t>& palette);

// Every entry as two upper-case hexadecimal digits.
std::string FormatColors(const std::vector<std::uint8_t>& palette);

}  // namespace config
