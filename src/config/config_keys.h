#pragma once
// The keywords of configuration files, the sections that allow them, and
// the table that says what each key's value is and which setting it sets.
// The reader and the writer both walk these tables.

#include <cstdint>
#include <string_view>

#include "config/settings.h"

namespace config {

// Fixed indices into KeywordList; the section table and the writer use them.
enum Keyword : int {
  kKeyDirectoriesSection = 0,
  kKeyProgramsSection = 1,
  kKeyFormatsSection = 2,
  kKeyOutputSection = 3,
  kKeyEnvironmentsSection = 4,
  kKeyEditorSection = 5,
  kKeyVideoSection = 6,
  kKeyLanguageSection = 7,
  kKeyDesktopSection = 8,
  kKeyEnvironment = 9,
  kKeyTeXDir = 10,
  kKeyVarnikdrive = 21,
  kKeyMFjobFile = 22,
  kKeyFirstProgram = 23,  // "Editor ": slot 0 ... "Shell ": slot 8
  kKeyPrinter = 32,
  kKeyTool = 33,
  kKeyDraftPrinter = 34,
  kKeyFinalPrinter = 35,
  kKeySubProgram = 36,
  kKeySubCmdLine = 37,
  kKeySubLogfile = 38,
  kKeySubWorkDir = 39,
  kKeySubEnvironment = 40,
  kKeySubFlags = 41,
  kKeyFormat = 42,
  kKeySubFilename = 43,
  kKeySubOptions = 44,
  kKeySubInput = 45,
  kKeySubFiles = 46,
  kKeySubHints = 47,
  kKeyScanLines = 48,
  kKeyUseBigTeX = 49,
  kKeyExtensions = 50,
  kKeyFormatDirs = 51,
  kKeyBigFormatDirs = 52,
  kKeyDefaultPrintMode = 53,
  kKeyMacro = 54,
  kKeySyntaxChars = 55,
  kKeyEditorFlags = 56,
  kKeySearchFlags = 57,
  kKeyUseInternalEditor = 58,
  kKeyColors = 59,
  kKeyShadow = 60,
  kKeyMouseReverse = 61,
  kKeyMouseDoubleDelay = 62,
  kKeyScreenMode = 63,
  kKeyTextfile = 64,
  kKeyHelpfile = 65,
  kKeyVersion25 = 66,
  kKeyVersion26 = 67,
  kKeyVersion27 = 68,
  kKeyValueOnly = 69,  // the empty keyword: a line that is a value only
  kKeywordCount = 70,
};

// The keyword text of index i (kKeyValueOnly gives the empty keyword).
std::string_view KeywordText(int index);

// The first keyword of the list that the line begins with, compared after
// upper-casing both; -1 when none does.
int MatchKeyword(std::string_view line);

// The key range a section header allows; first > last for none.
struct SectionKeys {
  int header;
  int first;
  int last;
};
// The keys allowed after the section header with keyword index header, or
// nullptr when the index is no section header.
const SectionKeys* FindSection(int header);

// What the value of a key is and how the reader treats it.
enum class ValueKind : std::uint8_t {
  kNone,             // not a key (a header or the empty keyword)
  kEnvironmentBlock,
  kString,
  kDriveLetter,
  kProgramEntry,
  kSubKeyString,     // a field of the open program or format entry
  kSubKeyNumber,
  kSubKeyOptions,    // " Options=" with its current-format marker
  kFormatEntry,
  kNumber,
  kIgnored,
  kMacro,
  kCharClasses,
  kEditorFlags,      // a number, converted in old-version files
  kColors,
  kTextfile,         // a string, then the message file is loaded
};

// Reads and writes a text field of a record.
template <class Record>
struct TextAccess {
  std::string_view (*get)(const Record&) = nullptr;
  void (*set)(Record&, std::string_view) = nullptr;
};

// Reads and writes a 16- or 8-bit field of a record: get gives the value
// sign-extended as written, set stores the low bits.
template <class Record>
struct NumberAccess {
  int (*get)(const Record&) = nullptr;
  void (*set)(Record&, std::uint16_t) = nullptr;
};

// One row of the key table.
struct ConfigKey {
  int keyword = kKeyValueOnly;
  ValueKind kind = ValueKind::kNone;
  std::uint16_t changeBit = 0;
  bool refreshesDisplay = false;  // the screen shows what the key sets
  TextAccess<Settings> text;
  NumberAccess<Settings> number;
  TextAccess<ProgramEntry> programText;
  NumberAccess<ProgramEntry> programNumber;
  TextAccess<FormatEntry> formatText;
  NumberAccess<FormatEntry> formatNumber;
};

// The row of keyword index i (a row of kind kNone for headers).
const ConfigKey& ConfigKeyRow(int keyword);

// The program slot a program-entry key fills, or -1 for the list keys.
int SlotOfKey(int keyword);
// The Kind bit of the entries a program-entry key defines.
std::uint16_t KindOfKey(int keyword);

}  // namespace config
