#include "ui/keys.h"

#include <array>

namespace ui {

namespace {

// One row of the US keyboard: consecutive scan codes starting at firstScan,
// the unshifted and the shifted character of each key.
struct KeyRow {
  std::uint8_t firstScan;
  const char* plain;
  const char* shifted;
};

constexpr KeyRow kUsRows[] = {
    {0x02, "1234567890-=", "!@#$%^&*()_+"},
    {0x10, "qwertyuiop[]", "QWERTYUIOP{}"},
    {0x1E, "asdfghjkl;'`", "ASDFGHJKL:\"~"},
    {0x2B, "\\zxcvbnm,./", "|ZXCVBNM<>?"},
    {0x39, " ", " "},
};

// Scan code of each printable ASCII character, built once from the rows.
std::array<std::uint8_t, 128> buildScanTable() {
  std::array<std::uint8_t, 128> scan{};
  for (const KeyRow& row : kUsRows) {
    for (int i = 0; row.plain[i] != 0; ++i) {
      scan[static_cast<unsigned char>(row.plain[i])] = static_cast<std::uint8_t>(row.firstScan + i);
      scan[static_cast<unsigned char>(row.shifted[i])] = static_cast<std::uint8_t>(row.firstScan + i);
    }
  }
  return scan;
}

const std::array<std::uint8_t, 128>& scanTable() {
  static const std::array<std::uint8_t, 128> table = buildScanTable();
  return table;
}

// The WordStar control keys and the cursor keys they stand for.
struct ControlArrow {
  KeyCode control;
  KeyCode arrow;
};

constexpr ControlArrow kControlArrows[] = {
    {kbCtrlS, kbLeft},     {kbCtrlD, kbRight},     {kbCtrlE, kbUp},   {kbCtrlX, kbDown},
    {kbCtrlA, kbCtrlLeft}, {kbCtrlF, kbCtrlRight}, {kbCtrlR, kbPgUp}, {kbCtrlC, kbPgDn},
    {kbCtrlG, kbDel},      {kbCtrlV, kbIns},       {kbCtrlH, kbBack},
};

// Alt with the top-row digits has codes of its own, 1 to 9 then 0.
constexpr std::uint8_t kAltDigitFirst = 0x78;

}  // namespace

KeyCode altCodeOf(char c) {
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (c >= 'A' && c <= 'Z') return static_cast<KeyCode>(scanTable()[static_cast<unsigned char>(c)] << 8);
  if (c >= '1' && c <= '9') return static_cast<KeyCode>((kAltDigitFirst + (c - '1')) << 8);
  if (c == '0') return static_cast<KeyCode>((kAltDigitFirst + 9) << 8);
  return 0;
}

char charOfAltCode(KeyCode code) {
  if ((code & 0xFF) != 0 || code == 0) return 0;
  for (char c = 'A'; c <= 'Z'; ++c)
    if (altCodeOf(c) == code) return c;
  for (char c = '0'; c <= '9'; ++c)
    if (altCodeOf(c) == code) return c;
  return 0;
}

KeyCode keyCodeOfChar(char32_t c) {
  if (c < 128) {
    std::uint8_t scan = scanTable()[c];
    if (scan != 0) return static_cast<KeyCode>((scan << 8) | c);
  }
  return c < 256 ? static_cast<KeyCode>(c) : 0;
}

KeyCode ctrlToArrow(KeyCode code) {
  for (const ControlArrow& c : kControlArrows)
    if (c.control == code) return c.arrow;
  return code;
}

char32_t charOfKeyCode(KeyCode code) {
  char32_t c = code & 0xFF;
  return (c >= 0x20 && c != 0x7F) ? c : 0;
}

}  // namespace ui
