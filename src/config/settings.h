#pragma once
// The process-wide settings of the shell: directory lists, the programs it
// runs, the TeX formats and environment blocks it knows, editor, video and
// language settings and the names of the documents being worked on. The
// configuration files fill them, the setup dialogs change them, and the
// desktop file and the configuration writer store them again.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "config/command_numbers.h"
#include "platform/bounded_string.h"
#include "platform/paths.h"

namespace config {

using platform::BoundedString;
// A file or directory name, a directory list or a command line: anything
// the system takes as a path fits, placeholders unexpanded.
using Path = BoundedString<platform::kMaxPathLength>;
// The length of a dialog's input line for a Path (it scrolls).
inline constexpr int kPathLineLength = static_cast<int>(Path::kCapacity);

// One configured program: a fixed program slot, a printer or a tool.
struct ProgramEntry {
  BoundedString<19> Name;
  Path Program;
  Path CmdLine;
  Path Logfile;
  Path WorkDir = "%Pp";  // the main file's directory
  BoundedString<15> Environment;  // name of an EnvironmentEntry, or empty
  std::uint16_t Flags = 0;        // run flags of the program runner
  std::uint16_t Kind = 0;         // one of the kProgramKind bits below
  friend bool operator==(const ProgramEntry&, const ProgramEntry&) = default;
};

// One TeX format the shell knows.
struct FormatEntry {
  BoundedString<31> Name;  // matched exactly against format hints
  Path Filename;
  BoundedString<31> Options;
  Path Input;               // input directory list of this format
  Path Files;               // file-mask check list for the file dialogs
  std::uint16_t Hints = 0;  // kept and written back, used nowhere else
  friend bool operator==(const FormatEntry&, const FormatEntry&) = default;
};

// A named environment block: NAME=value lines joined with CR LF.
struct EnvironmentEntry {
  BoundedString<15> Name;
  BoundedString<255> Text;
  friend bool operator==(const EnvironmentEntry&, const EnvironmentEntry&) = default;
};

// An ordered collection that owns its entries; entries keep their address
// while they are in the list, so views may hold a pointer to one.
template <class Entry>
class EntryList {
 public:
  EntryList() = default;
  EntryList(const EntryList& other) { *this = other; }
  EntryList& operator=(const EntryList& other) {
    if (this == &other) return *this;
    entries_.clear();
    for (const auto& e : other.entries_) entries_.push_back(std::make_unique<Entry>(*e));
    return *this;
  }
  EntryList(EntryList&&) noexcept = default;
  EntryList& operator=(EntryList&&) noexcept = default;

  int size() const { return static_cast<int>(entries_.size()); }
  bool empty() const { return entries_.empty(); }
  // Entry i, or nullptr when i is outside the list.
  Entry* at(int i) const { return valid(i) ? entries_[i].get() : nullptr; }
  // Index of the entry at that address, or -1.
  int indexOf(const Entry* entry) const {
    for (int i = 0; i < size(); ++i)
      if (entries_[i].get() == entry) return i;
    return -1;
  }
  void append(std::unique_ptr<Entry> entry) { entries_.push_back(std::move(entry)); }
  void insertAt(int i, std::unique_ptr<Entry> entry) {
    if (i < 0 || i > size()) i = size();
    entries_.insert(entries_.begin() + i, std::move(entry));
  }
  // Disposes entry i in place and puts entry there instead.
  void replaceAt(int i, std::unique_ptr<Entry> entry) {
    if (valid(i)) entries_[i] = std::move(entry);
  }
  // Takes entry i out of the list and hands it over; nullptr when there is none.
  std::unique_ptr<Entry> takeAt(int i) {
    if (!valid(i)) return nullptr;
    std::unique_ptr<Entry> taken = std::move(entries_[i]);
    entries_.erase(entries_.begin() + i);
    return taken;
  }
  // Disposes entry i.
  void removeAt(int i) {
    if (valid(i)) entries_.erase(entries_.begin() + i);
  }
  void clear() { entries_.clear(); }

  friend bool operator==(const EntryList& a, const EntryList& b) {
    if (a.size() != b.size()) return false;
    for (int i = 0; i < a.size(); ++i)
      if (!(*a.entries_[i] == *b.entries_[i])) return false;
    return true;
  }

 private:
  bool valid(int i) const { return i >= 0 && i < size(); }
  std::vector<std::unique_ptr<Entry>> entries_;
};

using ProgramList = EntryList<ProgramEntry>;
using FormatEntryList = EntryList<FormatEntry>;
using EnvironmentEntryList = EntryList<EnvironmentEntry>;

// Index of the last entry whose Name equals name byte for byte, or -1.
template <class Entry>
int FindEntry(const EntryList<Entry>& list, std::string_view name) {
  for (int i = list.size() - 1; i >= 0; --i)
    if (list.at(i)->Name.view() == name) return i;
  return -1;
}

// Puts entry in place of the entry of the same name (disposing that one) or
// appends it; returns its index.
template <class Entry>
int InsertOrReplace(EntryList<Entry>& list, std::unique_ptr<Entry> entry) {
  int index = FindEntry(list, entry->Name.view());
  if (index >= 0) {
    list.replaceAt(index, std::move(entry));
    return index;
  }
  list.append(std::move(entry));
  return list.size() - 1;
}

// The nine fixed programs, each slot empty until configured.
constexpr int kProgramSlotCount = 9;
enum ProgramSlot : int {
  kSlotEditor = 0,
  kSlotTeXcad = 1,
  kSlotTeXprg = 2,
  kSlotBigTeXprg = 3,
  kSlotBibTeX = 4,
  kSlotIndexer = 5,
  kSlotMFjob = 6,
  kSlotPreviewer = 7,
  kSlotShell = 8,
};

// The fixed program slots; a slot owns its entry.
class ProgramSlotArray {
 public:
  ProgramSlotArray() = default;
  ProgramSlotArray(const ProgramSlotArray& other) { *this = other; }
  ProgramSlotArray& operator=(const ProgramSlotArray& other) {
    if (this == &other) return *this;
    for (int i = 0; i < kProgramSlotCount; ++i)
      slots_[i] = other.slots_[i] ? std::make_unique<ProgramEntry>(*other.slots_[i]) : nullptr;
    return *this;
  }
  ProgramSlotArray(ProgramSlotArray&&) noexcept = default;
  ProgramSlotArray& operator=(ProgramSlotArray&&) noexcept = default;

  // The entry of slot i (0-8), or nullptr.
  ProgramEntry* at(int i) const { return valid(i) ? slots_[i].get() : nullptr; }
  // Replaces slot i, disposing its old entry; entry may be null.
  void set(int i, std::unique_ptr<ProgramEntry> entry) {
    if (valid(i)) slots_[i] = std::move(entry);
  }
  void clear() {
    for (auto& slot : slots_) slot.reset();
  }

  friend bool operator==(const ProgramSlotArray& a, const ProgramSlotArray& b) {
    for (int i = 0; i < kProgramSlotCount; ++i) {
      const ProgramEntry* x = a.at(i);
      const ProgramEntry* y = b.at(i);
      if ((x == nullptr) != (y == nullptr)) return false;
      if (x && !(*x == *y)) return false;
    }
    return true;
  }

 private:
  static bool valid(int i) { return i >= 0 && i < kProgramSlotCount; }
  std::array<std::unique_ptr<ProgramEntry>, kProgramSlotCount> slots_;
};

// Kind bits of program entries; also the bits of ChangedPrograms. Slot i
// has bit (1 << i).
enum ProgramKind : std::uint16_t {
  kKindEditor = 0x0001,
  kKindTeXcad = 0x0002,
  kKindTeXprg = 0x0004,
  kKindBigTeXprg = 0x0008,
  kKindBibTeX = 0x0010,
  kKindIndexer = 0x0020,
  kKindMFjob = 0x0040,
  kKindPreviewer = 0x0080,
  kKindShell = 0x0100,
  kKindPrinter = 0x0200,
  kKindTool = 0x0400,
};
constexpr std::uint16_t kAllPrograms = 0x07FF;

constexpr std::uint16_t SlotKind(int slot) { return static_cast<std::uint16_t>(1u << slot); }

// SlotCommand, PrinterCommand, ToolCommand and kMetafontJobBit: see
// config/command_numbers.h.

// Bits of ChangedSections: the groups that differ from the base
// configuration. Also the section mask of the configuration writer.
enum ChangedSection : std::uint16_t {
  kChangedDirectories = 0x0001,
  kChangedFormatDirs = 0x0002,
  kChangedFormats = 0x0004,
  kChangedTools = 0x0008,
  kChangedEnvironments = 0x0010,
  kChangedEditor = 0x0020,
  kChangedVideo = 0x0040,
  kChangedLanguage = 0x0080,
  kChangedPrograms = 0x0100,
  // Writer only: end the written configuration with "[Desktop]".
  kWriteDesktopLine = 0x0200,
};
constexpr std::uint16_t kAllSections = 0x03FF;

// EditorFlags bits, one check box of the editor-options dialog each.
enum EditorFlag : std::uint16_t {
  kEditorMakeBackup = 0x0001,
  kEditorSaveWithoutAsking = 0x0002,
  kEditorAlwaysNewWindow = 0x0004,
  kEditorStepIntoOtherFiles = 0x0008,
  kEditorStepInLogOrder = 0x0010,
  kEditorFocusSetsCurrentFile = 0x0020,
  kEditorFocusBringsDocumentSettings = 0x0040,
  kEditorWordWrap = 0x0080,
  kEditorAutoIndent = 0x0100,
  kEditorSyntaxColouring = 0x0200,
  kEditorReadFilesWhileMoving = 0x0400,
  kEditorShowFileInformation = 0x0800,
  kEditorReflowWithoutBlank = 0x1000,
};
constexpr std::uint16_t kDefaultEditorFlags = 0x0201;
constexpr std::uint16_t kDefaultSearchFlags = 0x0008;

// Character classes for syntax colouring, word movement and whole-word
// search: one class 0x00, 0x10 ... 0xA0 per character code.
using CharClasses = std::array<std::uint8_t, 256>;
enum CharClass : std::uint8_t {
  kClassLetter = 0x00,
  kClassDigit = 0x10,
  kClassBlank = 0x20,
  kClassLineEnd = 0x30,
  kClassGrouping = 0x40,
  kClassEscape = 0x50,
  kClassSpecial = 0x60,
  kClassPunctuation = 0x70,
  kClassParameter = 0x80,
  kClassComment = 0x90,
  kClassOther = 0xA0,
};
// The built-in table, used until "SyntaxChars=" replaces it.
const CharClasses& DefaultCharClassTable();

constexpr int kEditorMacroCount = 10;

// The print dialog's values: four short checked fields and a free-text
// field, stored as 76 bytes in the desktop file.
struct PrintOptionsBlock {
  std::array<BoundedString<8>, 4> Fields;
  BoundedString<39> FreeText;
  friend bool operator==(const PrintOptionsBlock&, const PrintOptionsBlock&) = default;
};

// Every setting of the shell, with its default.
struct Settings {
  // Directory settings.
  Path TeXDir = "/";
  Path PathList;
  Path TeXInputDirs;
  Path GraphicDirs;
  Path TeXFontDirs;
  Path MetricDirs;
  Path BibTeXDirs;
  Path BibStyleDirs;
  Path IndexStyleDirs;
  Path TempDir;
  Path OS2Pipe;  // the key "OS/2-Pipe="
  Path MFjobFile = "%PBp.mfj";

  // Format-directory group.
  std::uint16_t UseBigTeX = 0;
  BoundedString<159> Extensions;
  Path FormatDirs;
  Path BigFormatDirs;
  BoundedString<5> ScanLines;

  // Editor settings.
  std::array<Path, kEditorMacroCount> EditorMacros;
  CharClasses CharClassTable = DefaultCharClassTable();
  std::uint16_t EditorFlags = kDefaultEditorFlags;
  std::uint16_t SearchFlags = kDefaultSearchFlags;
  std::uint16_t UseInternalEditor = 0;

  // Video settings. Colors holds the application palette of the current
  // palette kind (entry k at index k-1, at most 255 entries); it is empty
  // until the shell puts the framework's palette there at start-up, and
  // "Colors=" never changes its length.
  std::vector<std::uint8_t> Colors;
  std::uint16_t Shadow = 1;  // height in lines; the width is twice that
  std::uint8_t MouseReverse = 0;
  std::uint16_t MouseDoubleDelay = 8;
  std::uint16_t ScreenMode = 0x0003;  // the shell stores the detected mode

  // Language settings.
  Path Textfile;
  Path Helpfile;

  // Programs, printers, tools, formats, environments.
  ProgramSlotArray ProgramSlots;
  ProgramList PrinterList;
  ProgramList ToolList;
  std::int16_t CurrentPrinter = 0;
  FormatEntryList FormatList;
  std::int16_t CurrentFormat = 0;
  EnvironmentEntryList EnvironmentList;

  // Change masks.
  std::uint16_t ChangedSections = 0;
  std::uint16_t ChangedPrograms = 0;

  // Work-file names and the print dialog's values.
  Path CurrentFile;
  Path MainFile;
  Path ExtraConfigFile;
  PrintOptionsBlock PrintOptions;

  friend bool operator==(const Settings&, const Settings&) = default;
};

// The one set of settings of this process.
Settings& settings();
// Puts every setting back to its default (start-up state; tests).
void ResetSettings();

// The selected printer or format, or nullptr when the list is empty or the
// index points outside it.
const ProgramEntry* CurrentPrinterEntry(const Settings& s);
const FormatEntry* CurrentFormatEntry(const Settings& s);

}  // namespace config
