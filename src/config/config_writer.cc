#include "config/config_writer.h"

#include <algorithm>
#include <sstream>
#include <string_view>

#include "config/config_keys.h"
#include "config/config_reader.h"
#include "config/message_texts.h"
#include "config/palette_text.h"
#include "config/syntax_chars.h"
#include "platform/read_stream.h"
#include "platform/safe_write.h"

namespace config {

namespace {

// The plain keys of each group, in the order they are written.
constexpr int kLanguageKeys[] = {kKeyTextfile, kKeyHelpfile};
// Varnikdrive= (21) is left out of the run: the reader accepts it without storing anything, so
// there is no setting to write.
constexpr int kDirectoryKeys[] = {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, kKeyMFjobFile};
constexpr int kFormatDirKeys[] = {kKeyUseBigTeX, kKeyExtensions, kKeyFormatDirs,
                                  kKeyBigFormatDirs};
constexpr int kEditorNumberKeys[] = {kKeyEditorFlags, kKeySearchFlags, kKeyUseInternalEditor};
// ScreenMode= is not listed because writeVideo puts it ahead of the colours.
constexpr int kVideoNumberKeys[] = {kKeyShadow, kKeyMouseReverse, kKeyMouseDoubleDelay};
// Text fields only, since they are fetched through programText; " Flags=" is a number and follows
// them separately.
constexpr int kProgramTextKeys[] = {kKeySubProgram, kKeySubCmdLine, kKeySubLogfile,
                                    kKeySubWorkDir, kKeySubEnvironment};
constexpr int kFormatTextKeys[] = {kKeySubFilename, kKeySubOptions, kKeySubInput, kKeySubFiles};

// Builds the text line by line; every line ends with CR LF.
class ConfigTextWriter {
 public:
  // Keeps a reference, so the settings must outlive the writer.
  explicit ConfigTextWriter(const Settings& s) : s_(s) {}

  // Meant for one call per object, because the finished text is moved out at the end.
  std::string write(std::uint16_t sectionMask, std::uint16_t programMask);

 private:
  // The keyword, then value with any line break taken out, so that no
  // value can turn into lines of its own.
  void addLine(int keyword, std::string_view value, std::string_view suffix = {}) {
    text_ += KeywordText(keyword);
    // A value "a", CR, LF, "b" is written as "ab". The suffix is not filtered; callers pass fixed
    // text there.
    for (char c : value)
      if (c != '\r' && c != '\n') text_ += c;
    text_ += suffix;
    text_ += "\r\n";
  }
  void addNumberLine(int keyword, int value) { addLine(keyword, std::to_string(value)); }
  // Works only for keys whose row has a text or number accessor for Settings. A row with neither,
  // such as Colors=, would lead to a call through a null pointer, so such keys are written by code
  // of their own.
  void addSettingLine(int keyword) {
    const ConfigKey& key = ConfigKeyRow(keyword);
    if (key.text.get)
      addLine(keyword, key.text.get(s_));
    else
      addNumberLine(keyword, key.number.get(s_));
  }
  template <std::size_t N>
  void addSettingLines(const int (&keywords)[N]) {
    for (int keyword : keywords) addSettingLine(keyword);
  }

  void writeFormats();
  void writeVideo();
  void writeEditor();
  void writeEnvironments();
  void writePrograms(std::uint16_t programMask);
  void writeProgramBlock(int keyword, const ProgramEntry& entry);

  const Settings& s_;
  std::string text_;
};

std::string ConfigTextWriter::write(std::uint16_t sectionMask, std::uint16_t programMask) {
  // The reader rejects text whose first line is no version header. The V2.7 header also keeps it
  // from converting EditorFlags= as it does for older files.
  addLine(kKeyVersion27, {});
  // This group comes first, so on reading the message file is loaded before the other groups are
  // met.
  if (sectionMask & kChangedLanguage) {
    addLine(kKeyLanguageSection, {});
    addSettingLines(kLanguageKeys);
  }
  if (sectionMask & kChangedDirectories) {
    addLine(kKeyDirectoriesSection, {});
    addSettingLines(kDirectoryKeys);
  }
  // Both format groups belong to one section, so they share a single header when either is asked
  // for.
  if (sectionMask & (kChangedFormatDirs | kChangedFormats)) addLine(kKeyFormatsSection, {});
  if (sectionMask & kChangedFormatDirs) addSettingLines(kFormatDirKeys);
  if (sectionMask & kChangedFormats) writeFormats();
  if (sectionMask & kChangedVideo) writeVideo();
  if (sectionMask & kChangedEditor) writeEditor();
  if (sectionMask & kChangedEnvironments) writeEnvironments();
  if (programMask != 0) writePrograms(programMask);
  // Has to be last, because the reader stops at this line and leaves the stream just behind it.
  if (sectionMask & kWriteDesktopLine) addLine(kKeyDesktopSection, {});
  // A member is not moved on return by itself; without std::move the whole text would be copied.
  return std::move(text_);
}

// What follows a format's options: "<" for the current format; otherwise a
// blank where the options end in "<" or a blank, which the reader drops
// again, so that such options never read as the current marker.
std::string_view OptionsEnd(std::string_view options, bool current) {
  // Options "x<" are written as "x<<" for the current format and as "x< " otherwise. Either way
  // the reader takes off one character and gets "x<" back.
  if (current) return "<";
  bool guarded = !options.empty() && (options.back() == '<' || options.back() == ' ');
  return guarded ? " " : "";
}

void ConfigTextWriter::writeFormats() {
  for (int i = 0; i < s_.FormatList.size(); ++i) {
    const FormatEntry& entry = *s_.FormatList.at(i);
    // Nothing may follow the "=": an empty rest is what makes the reader open the entry for the
    // sub-key lines below.
    addLine(kKeyFormat, entry.Name, "=");
    for (int keyword : kFormatTextKeys) {
      std::string_view value = ConfigKeyRow(keyword).formatText.get(entry);
      // CurrentFormat is compared with the list position, so at most one entry gets the marker and
      // a negative value marks none.
      addLine(keyword, value, keyword == kKeySubOptions ? OptionsEnd(value, i == s_.CurrentFormat) : "");
    }
    addNumberLine(kKeySubHints, ConfigKeyRow(kKeySubHints).formatNumber.get(entry));
  }
  // This keyword has no leading blank, so on reading it also closes the last format entry.
  addSettingLine(kKeyScanLines);
}

void ConfigTextWriter::writeVideo() {
  addLine(kKeyVideoSection, {});
  addSettingLine(kKeyScreenMode);
  addLine(kKeyColors, FormatColors(s_.Colors));
  addSettingLines(kVideoNumberKeys);
}

void ConfigTextWriter::writeEditor() {
  addLine(kKeyEditorSection, {});
  for (int d = 0; d < kEditorMacroCount; ++d) {
    // Macro 3 becomes "Key3=" and its text. The reader takes exactly one digit before the "=", so
    // d has to stay below 10.
    std::string key = std::string(1, static_cast<char>('0' + d)) + "=";
    addLine(kKeyMacro, key + s_.EditorMacros[d].str());
  }
  // The line must fit the reader's line, or its end would be lost.
  std::size_t room = platform::kMaxLineLength - KeywordText(kKeySyntaxChars).size();
  // "SyntaxChars=" takes 12 characters, so the classes may use the reader's line length less 12.
  addLine(kKeySyntaxChars, FormatSyntaxChars(s_.CharClassTable, room));
  addSettingLines(kEditorNumberKeys);
}

void ConfigTextWriter::writeEnvironments() {
  addLine(kKeyEnvironmentsSection, {});
  for (int i = 0; i < s_.EnvironmentList.size(); ++i) {
    const EnvironmentEntry& entry = *s_.EnvironmentList.at(i);
    addLine(kKeyEnvironment, entry.Name);
    // Each variable on a line of its own; an empty line would end the
    // block early and let the rest be read as configuration keys.
    std::string_view rest = entry.Text;
    // Text "A=1", CR LF, CR LF, "B=2" gives the lines "A=1" and "B=2": the middle piece is a lone
    // CR and is dropped, and addLine removes the CR left at the end of the first. A last line
    // without a line feed is still written.
    while (!rest.empty()) {
      std::size_t end = rest.find('\n');
      std::string_view line = rest.substr(0, end);
      rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
      bool blank = line.find_first_not_of('\r') == std::string_view::npos;
      if (!blank) addLine(kKeyValueOnly, line);
    }
    // The empty line ends the block. Without it the reader would take the next entry or section
    // header as part of this environment's text.
    addLine(kKeyValueOnly, {});
  }
}

void ConfigTextWriter::writePrograms(std::uint16_t programMask) {
  addLine(kKeyProgramsSection, {});
  for (int slot = 0; slot < kProgramSlotCount; ++slot) {
    const ProgramEntry* entry = s_.ProgramSlots.at(slot);
    // Adding the slot to kKeyFirstProgram undoes SlotOfKey: slot 2 gives 25, "TeXprg ". An empty
    // slot writes nothing even when its bit is set.
    if ((programMask & SlotKind(slot)) && entry) writeProgramBlock(kKeyFirstProgram + slot, *entry);
  }
  if (programMask & kKindPrinter) {
    // The current printer is stored only through its keyword: on reading, "FinalPrinter " sets
    // CurrentPrinter to the position of that entry.
    for (int i = 0; i < s_.PrinterList.size(); ++i)
      writeProgramBlock(i == s_.CurrentPrinter ? kKeyFinalPrinter : kKeyPrinter,
                        *s_.PrinterList.at(i));
  }
  if (programMask & kKindTool) {
    for (int i = 0; i < s_.ToolList.size(); ++i) writeProgramBlock(kKeyTool, *s_.ToolList.at(i));
  }
}

void ConfigTextWriter::writeProgramBlock(int keyword, const ProgramEntry& entry) {
  // The name line ends at "=" so that the reader opens the entry; the leading blank of each
  // sub-key line then keeps it open.
  addLine(keyword, entry.Name, "=");
  for (int sub : kProgramTextKeys) addLine(sub, ConfigKeyRow(sub).programText.get(entry));
  addNumberLine(kKeySubFlags, ConfigKeyRow(kKeySubFlags).programNumber.get(entry));
}

}  // namespace

std::string ConfigText(std::uint16_t sectionMask, std::uint16_t programMask,
                       const Settings& source) {
  return ConfigTextWriter(source).write(sectionMask, programMask);
}

// The text already holds CR LF, so a stream that translates line feeds would double the CR; open
// it in binary mode.
void WriteConfig(std::ostream& out, std::uint16_t sectionMask, std::uint16_t programMask,
                 const Settings& source) {
  out << ConfigText(sectionMask, programMask, source);
}

int ConfigReadBackFault(const std::string& text, std::uint16_t sectionMask, std::uint16_t programMask,
                        const Settings& source) {
  // Read over the settings written: what reads back as it was leaves them
  // as they are, anything else changes what they write.
  Settings back = source;
  ConfigHooks checking;
  checking.loadTextFile = [](const std::string&) { return 0; };
  std::istringstream in(text);
  const ConfigReadResult read = ReadConfigStream(in, checking, back);
  if (read.errorText != 0) return std::max(read.errorLine, 1);
  const std::string again = ConfigText(sectionMask, programMask, back);
  if (again == text) return 0;
  // The first line that differs.
  const std::size_t differs =
      static_cast<std::size_t>(std::mismatch(text.begin(), text.end(), again.begin(), again.end()).first - text.begin());
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(differs), '\n'));
}

platform::Outcome WriteConfigFile(const std::string& name, std::uint16_t sectionMask,
                                  std::uint16_t programMask, const Settings& source) {
  const std::string text = ConfigText(sectionMask, programMask, source);
  // A file the next start could not read, or would read otherwise, never
  // replaces one that works.
  if (const int line = ConfigReadBackFault(text, sectionMask, programMask, source))
    return platform::Outcome::failure(name, FormatText(kTextConfigNotReadBack, {line}));
  return platform::SafeWriteFile(name, text);
}

}  // namespace config
