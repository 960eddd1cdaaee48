/*
 * Ties each configuration keyword to one index and hangs everything else on it: the keyword text,
 * the section range that admits it, and the row with its value kind, change bit and accessors. A
 * line is turned into an index by MatchKeyword, checked against the range from FindSection, then
 * handled through the row from ConfigKeyRow. The writer goes the other way, from index to text and
 * current value. The keyword list, the section ranges and the Keyword enum must change together,
 * since an inserted keyword shifts the indices after it.
 */
#include "config/config_keys.h"

#include <array>
#include <type_traits>

#include "platform/upcase.h"


namespace config {

namespace {

using platform::UpCaseChar;

// Upper-cases character by character, so neither string has to be copied.
bool EqualUpCased(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (UpCaseChar(a[i]) != UpCaseChar(b[i])) return false;
  return true;
}

// Position is meaning here: entry 42 has to be "Format " because kKeyFormat is 42. Trailing blanks
// and "=" belong to the keyword and keep near names apart, so "Format " does not match a line
// starting with "FormatDirs=". The leading blank of entries 36 to 41 and 43 to 47 marks sub-keys,
// which the reader accepts only while an entry is open.
constexpr std::array<std::string_view, kKeywordCount> kKeywordList = {
    "[Directories]", "[Programs]", "[Formats]", "[Output]", "[Environments]",
    "[Editor]", "[Video]", "[Language]", "[Desktop]", "Environment ",
    // 10
    "TeXDir=", "PathList=", "TeXInputDirs=", "GraphicDirs=", "TeXFontDirs=",
    "MetricDirs=", "BibTeXDirs=", "BibStyleDirs=", "IndexStyleDirs=", "TempDir=",
    // 20
    "OS/2-Pipe=", "Varnikdrive=", "MFjobFile=", "Editor ", "TeXcad ",
    "TeXprg ", "BigTeXprg ", "BibTeX ", "Indexer ", "MFjob ",
    // 30
    "Previewer ", "Shell ", "Printer ", "Tool ", "DraftPrinter ",
    "FinalPrinter ", " Program=", " CmdLine=", " Logfile=", " WorkDir=",
    // 40
    " Environment=", " Flags=", "Format ", " Filename=", " Options=",
    " Input=", " Files=", " Hints=", "ScanLines=", "UseBigTeX=",
    // 50
    "Extensions=", "FormatDirs=", "BigFormatDirs=", "DefaultPrintMode=", "Key",
    "SyntaxChars=", "EditorFlags=", "SearchFlags=", "UseInternalEditor=", "Colors=",
    // 60
    "Shadow=", "MouseReverse=", "MouseDoubleDelay=", "ScreenMode=", "Textfile=",
    "Helpfile=", "[Quillbox V2.5]", "[Quillbox V2.6]", "[Quillbox V2.7]", "",
};

// Both ends of a range are inclusive. Sub-keys lie inside the range of their section, so " Flags="
// (41) passes under [Programs] and fails under [Formats], which starts at 42. [Desktop] has the
// range 1 to 0, which no index satisfies.
constexpr SectionKeys kSections[] = {
    {kKeyDirectoriesSection, 10, 22},
    {kKeyProgramsSection, 23, 41},
    {kKeyFormatsSection, 42, 52},
    {kKeyOutputSection, 53, 53},
    {kKeyEnvironmentsSection, 9, 9},
    {kKeyEditorSection, 54, 58},
    {kKeyVideoSection, 59, 63},
    {kKeyLanguageSection, 64, 65},
    {kKeyDesktopSection, 1, 0},
};

// Accessors made from a pointer to a field: a bounded string or an integer.
template <class T>
struct MemberOf;
// Splits a pointer-to-member type into record and field, so Text and Number need only the member
// itself as their argument.
template <class Record, class Field>
struct MemberOf<Field Record::*> {
  using RecordType = Record;
  using FieldType = Field;
};

// The member is a template argument, so the lambdas capture nothing and can convert to the plain
// function pointers that TextAccess holds.
template <auto Member>
constexpr TextAccess<typename MemberOf<decltype(Member)>::RecordType> Text() {
  using Record = typename MemberOf<decltype(Member)>::RecordType;
  return {[](const Record& r) { return (r.*Member).view(); },
          [](Record& r, std::string_view v) { r.*Member = v; }};
}

// Integers are written sign-extended from their own width.
template <auto Member>
constexpr NumberAccess<typename MemberOf<decltype(Member)>::RecordType> Number() {
  using Record = typename MemberOf<decltype(Member)>::RecordType;
  using Field = typename MemberOf<decltype(Member)>::FieldType;
  using Signed = std::make_signed_t<Field>;
  // The signed step lets a written number be read back unchanged. An 8-bit field holding 200 is
  // given as -56; ParseNumber turns "-56" into 65480, whose low byte is 200 again.
  return {[](const Record& r) { return static_cast<int>(static_cast<Signed>(r.*Member)); },
          [](Record& r, std::uint16_t v) { r.*Member = static_cast<Field>(v); }};
}

// The accessors stay null. The reader's handleSubKey relies on that: it picks text or number by
// testing which set function is present.
ConfigKey PlainKey(int keyword, ValueKind kind, std::uint16_t changeBit) {
  ConfigKey row;
  row.keyword = keyword;
  row.kind = kind;
  row.changeBit = changeBit;
  return row;
}

// The kind parameter lets a key such as Textfile= store its value like any string while the reader
// takes a separate branch for it.
ConfigKey StringKey(int keyword, TextAccess<Settings> text, std::uint16_t changeBit,
                    ValueKind kind = ValueKind::kString) {
  ConfigKey row = PlainKey(keyword, kind, changeBit);
  row.text = text;
  return row;
}

ConfigKey NumberKey(int keyword, NumberAccess<Settings> number, std::uint16_t changeBit,
                    ValueKind kind = ValueKind::kNumber) {
  ConfigKey row = PlainKey(keyword, kind, changeBit);
  row.number = number;
  return row;
}

// The change bit is 0 because the line that opened the entry has already marked the change.
ConfigKey ProgramSubKey(int keyword, TextAccess<ProgramEntry> text) {
  ConfigKey row = PlainKey(keyword, ValueKind::kSubKeyString, 0);
  row.programText = text;
  return row;
}

ConfigKey FormatSubKey(int keyword, TextAccess<FormatEntry> text,
                     ValueKind kind = ValueKind::kSubKeyString) {
  ConfigKey row = PlainKey(keyword, kind, 0);
  row.formatText = text;
  return row;
}

using S = Settings;
using P = ProgramEntry;
using F = FormatEntry;

// Later steps replace whole rows set by earlier ones, so their order matters. The display flags
// come after the program entries because the row of kKeyTool is replaced there and would lose its
// flag.
std::array<ConfigKey, kKeywordCount> BuildKeyTable() {
  const ConfigKey rows[] = {
      PlainKey(kKeyEnvironment, ValueKind::kEnvironmentBlock, kChangedEnvironments),
      StringKey(10, Text<&S::TeXDir>(), kChangedDirectories),
      StringKey(11, Text<&S::PathList>(), kChangedDirectories),
      StringKey(12, Text<&S::TeXInputDirs>(), kChangedDirectories),
      StringKey(13, Text<&S::GraphicDirs>(), kChangedDirectories),
      StringKey(14, Text<&S::TeXFontDirs>(), kChangedDirectories),
      StringKey(15, Text<&S::MetricDirs>(), kChangedDirectories),
      StringKey(16, Text<&S::BibTeXDirs>(), kChangedDirectories),
      StringKey(17, Text<&S::BibStyleDirs>(), kChangedDirectories),
      StringKey(18, Text<&S::IndexStyleDirs>(), kChangedDirectories),
      StringKey(19, Text<&S::TempDir>(), kChangedDirectories),
      StringKey(20, Text<&S::OS2Pipe>(), kChangedDirectories),
      PlainKey(kKeyVarnikdrive, ValueKind::kDriveLetter, kChangedDirectories),
      StringKey(kKeyMFjobFile, Text<&S::MFjobFile>(), kChangedDirectories),
      ProgramSubKey(kKeySubProgram, Text<&P::Program>()),
      ProgramSubKey(kKeySubCmdLine, Text<&P::CmdLine>()),
      ProgramSubKey(kKeySubLogfile, Text<&P::Logfile>()),
      ProgramSubKey(kKeySubWorkDir, Text<&P::WorkDir>()),
      ProgramSubKey(kKeySubEnvironment, Text<&P::Environment>()),
      PlainKey(kKeyFormat, ValueKind::kFormatEntry, kChangedFormats),
      FormatSubKey(kKeySubFilename, Text<&F::Filename>()),
      FormatSubKey(kKeySubOptions, Text<&F::Options>(), ValueKind::kSubKeyOptions),
      FormatSubKey(kKeySubInput, Text<&F::Input>()),
      FormatSubKey(kKeySubFiles, Text<&F::Files>()),
      StringKey(kKeyScanLines, Text<&S::ScanLines>(), kChangedFormats),
      NumberKey(kKeyUseBigTeX, Number<&S::UseBigTeX>(), kChangedFormatDirs),
      StringKey(kKeyExtensions, Text<&S::Extensions>(), kChangedFormatDirs),
      StringKey(kKeyFormatDirs, Text<&S::FormatDirs>(), kChangedFormatDirs),
      StringKey(kKeyBigFormatDirs, Text<&S::BigFormatDirs>(), kChangedFormatDirs),
      PlainKey(kKeyDefaultPrintMode, ValueKind::kIgnored, 0),
      PlainKey(kKeyMacro, ValueKind::kMacro, kChangedEditor),
      PlainKey(kKeySyntaxChars, ValueKind::kCharClasses, 0),
      NumberKey(kKeyEditorFlags, Number<&S::EditorFlags>(), kChangedEditor,
                ValueKind::kEditorFlags),
      NumberKey(kKeySearchFlags, Number<&S::SearchFlags>(), kChangedEditor),
      NumberKey(kKeyUseInternalEditor, Number<&S::UseInternalEditor>(), kChangedEditor),
      PlainKey(kKeyColors, ValueKind::kColors, kChangedVideo),
      NumberKey(kKeyShadow, Number<&S::Shadow>(), kChangedVideo),
      NumberKey(kKeyMouseReverse, Number<&S::MouseReverse>(), kChangedVideo),
      NumberKey(kKeyMouseDoubleDelay, Number<&S::MouseDoubleDelay>(), kChangedVideo),
      NumberKey(kKeyScreenMode, Number<&S::ScreenMode>(), kChangedVideo),
      StringKey(kKeyTextfile, Text<&S::Textfile>(), kChangedLanguage, ValueKind::kTextfile),
      StringKey(kKeyHelpfile, Text<&S::Helpfile>(), kChangedLanguage),
  };
  std::array<ConfigKey, kKeywordCount> table;
  // Section and version headers and the empty keyword get no row of their own below; they keep
  // kind kNone but carry their index.
  for (int i = 0; i < kKeywordCount; ++i) table[i].keyword = i;
  // Each row is filed under its own keyword, so the order of the list above is free. Of two rows
  // with the same keyword the later would win.
  for (const ConfigKey& row : rows) table[row.keyword] = row;
  // Covers 23 to 35, "Editor " to "FinalPrinter ". The change bit is 0 because the reader records
  // these changes in ChangedPrograms, with the bit from KindOfKey.
  for (int k = kKeyFirstProgram; k <= kKeyFinalPrinter; ++k)
    table[k] = PlainKey(k, ValueKind::kProgramEntry, 0);

  // The mouse settings reach the terminal through the same refresh.
  for (int k : {kKeyTool, kKeyColors, kKeyShadow, kKeyMouseReverse, kKeyMouseDoubleDelay})
    table[k].refreshesDisplay = true;

  // ProgramSubKey takes text accessors only, so the numeric row is put together by hand.
  ConfigKey flags = PlainKey(kKeySubFlags, ValueKind::kSubKeyNumber, 0);
  flags.programNumber = Number<&P::Flags>();
  table[kKeySubFlags] = flags;
  ConfigKey hints = PlainKey(kKeySubHints, ValueKind::kSubKeyNumber, 0);
  hints.formatNumber = Number<&F::Hints>();
  table[kKeySubHints] = hints;
  return table;
}

}  // namespace

// An index out of range gives the same empty text as kKeyValueOnly.
std::string_view KeywordText(int index) {
  if (index < 0 || index >= kKeywordCount) return {};
  return kKeywordList[index];
}

// Tries the list from index 0, so if one keyword began another, the lower index would win.
// "Key3=abc" matches "Key" and gives 54; the caller cuts off the keyword and handles "3=abc".
int MatchKeyword(std::string_view line) {
  // Stops before the empty keyword, which as a prefix would match every line, so that -1 could
  // never be returned.
  for (int i = 0; i < kKeyValueOnly; ++i) {
    std::string_view keyword = kKeywordList[i];
    if (line.size() < keyword.size()) continue;
    if (EqualUpCased(line.substr(0, keyword.size()), keyword)) return i;
  }
  return -1;
}

// The result points into the static kSections, so the reader can keep it as its current section
// from line to line. It also takes nullptr as the sign that a line holds a key and not a section
// header.
const SectionKeys* FindSection(int header) {
  for (const SectionKeys& section : kSections)
    if (section.header == header) return &section;
  return nullptr;
}

// The table is built on the first call and lives to the end of the program, so the reference stays
// valid. An index out of range gets the kKeyValueOnly row, whose kind is kNone and whose accessors
// are null.
const ConfigKey& ConfigKeyRow(int keyword) {
  static const std::array<ConfigKey, kKeywordCount> table = BuildKeyTable();
  if (keyword < 0 || keyword >= kKeywordCount) return table[kKeyValueOnly];
  return table[keyword];
}

// Slots follow the keyword order: "TeXprg " is 25, and 25 - 23 gives slot 2. Keys below 23 come
// out negative and fail the lower test.
int SlotOfKey(int keyword) {
  int slot = keyword - kKeyFirstProgram;
  return (slot >= 0 && slot < kProgramSlotCount) ? slot : -1;
}

// The three printer keys share one bit because they fill one list. A key that defines no program
// entry gives 0.
std::uint16_t KindOfKey(int keyword) {
  int slot = SlotOfKey(keyword);
  if (slot >= 0) return SlotKind(slot);
  if (keyword == kKeyTool) return kKindTool;
  if (keyword == kKeyPrinter || keyword == kKeyDraftPrinter || keyword == kKeyFinalPrinter)
    return kKindPrinter;
  return 0;
}

}  // namespace config
