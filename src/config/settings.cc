/*
 * Supplies the default character classes and the one shared Settings object, both created on first
 * use. A new Settings copies the class table through its member initialiser, so later changes to
 * its copy leave the defaults alone.
 */
#include "config/settings.h"

#include <string_view>
#include <utility>

namespace config {

namespace {

// The built-in character classes: one row per class with its characters.
// Codes above 127 are the code-page letters and signs the editor colours.
struct ClassCharacters {
  CharClass charClass;
  std::string_view characters;
  std::pair<int, int> codeRanges[3];  // inclusive; unused ranges are {1, 0}
};

const ClassCharacters kBuiltInClasses[] = {
    {kClassLetter, "@ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz",
     {{128, 155}, {160, 165}, {225, 225}}},
    {kClassDigit, "0123456789", {{1, 0}, {1, 0}, {1, 0}}},
    {kClassBlank, " \t", {{1, 0}, {1, 0}, {1, 0}}},
    {kClassLineEnd, "\r\n", {{1, 0}, {1, 0}, {1, 0}}},
    {kClassGrouping, "$()[]{}", {{174, 175}, {1, 0}, {1, 0}}},
    {kClassEscape, "\\", {{1, 0}, {1, 0}, {1, 0}}},
    {kClassSpecial, "\"&^_~", {{1, 0}, {1, 0}, {1, 0}}},
    {kClassPunctuation, "!'*+,-./:;<=>?`|", {{156, 159}, {168, 168}, {173, 173}}},
    {kClassParameter, "#", {{1, 0}, {1, 0}, {1, 0}}},
    {kClassComment, "%", {{1, 0}, {1, 0}, {1, 0}}},
};

CharClasses BuildDefaultCharClassTable() {
  CharClasses table;
  // Codes that no row names keep this class, so the fill has to come before the rows are applied.
  table.fill(kClassOther);
  for (const auto& row : kBuiltInClasses) {
    // Where char is signed, a code above 127 would be a negative index without the cast.
    for (char c : row.characters) table[static_cast<unsigned char>(c)] = row.charClass;
    // Both ends count: {225, 225} sets one code, while {1, 0} makes the loop run zero times.
    for (auto [first, last] : row.codeRanges)
      for (int code = first; code <= last; ++code) table[code] = row.charClass;
  }
  return table;
}

template <class Entry>
const Entry* EntryAt(const EntryList<Entry>& list, int index) {
  return list.at(index);
}

}  // namespace

const CharClasses& DefaultCharClassTable() {
  static const CharClasses table = BuildDefaultCharClassTable();
  return table;
}

Settings& settings() {
  static Settings instance;
  return instance;
}

// The old program, format and environment entries are destroyed here, so pointers to them taken
// earlier become invalid.
void ResetSettings() { settings() = Settings(); }

const ProgramEntry* CurrentPrinterEntry(const Settings& s) {
  return EntryAt(s.PrinterList, s.CurrentPrinter);
}

const FormatEntry* CurrentFormatEntry(const Settings& s) {
  return EntryAt(s.FormatList, s.CurrentFormat);
}

}  // namespace config
