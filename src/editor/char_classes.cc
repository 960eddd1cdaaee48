/*
 * Classifies bytes for the editor through one shared static table: the upper half is filled once
 * with the letter class, the lower half is refreshed on each call.
 */
#include "editor/char_classes.h"

#include <algorithm>

#include "config/settings.h"

namespace editor {

namespace {

constexpr int kFirstMultiByte = 0x80;

}  // namespace

const CharClassTable& EditorCharClasses() {
  static CharClassTable table = [] {
    CharClassTable t{};
    std::fill(t.begin() + kFirstMultiByte, t.end(), kWordClassLetter);
    return t;
  }();
  // Follows the configured table, which may change at any time.
  const config::CharClasses& configured = config::settings().CharClassTable;
  // Stops before 0x80, so configured classes for higher bytes never overwrite the letters set
  // above.
  std::copy(configured.begin(), configured.begin() + kFirstMultiByte, table.begin());
  return table;
}

bool IsWordCharacter(std::uint8_t c) {
  std::uint8_t charClass = EditorCharClasses()[c];
  return charClass == kWordClassLetter || charClass == kWordClassDigit;
}

}  // namespace editor
