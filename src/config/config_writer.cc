#include "config/config_writer.h"

#include <string_view>

#include "config/config_keys.h"
#include "config/palette_text.h"
#include "config/syntax_chars.h"
#include "platform/read_stream.h"
#include "platform/safe_write.h"

namespace config {

namespace {

// The plain keys of each group, in the order they are written.
constexpr int kLanguageKeys[] = {kKeyTextfile, kKeyHelpfile};
constexpr int kDirectoryKeys[] = {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, kKeyMFjobFile};
constexpr int kFormatDirKeys[] = {kKeyUseBigTeX, kKeyExtensions, kKeyFormatDirs,
                                  kKeyBigFormatDirs};
constexpr int kEditorNumberKeys[] = {kKeyEditorFlags, kKeySearchFlags, kKeyUseInternalEditor};
constexpr int kVideoNumberKeys[] = {kKeyShadow, kKeyMouseReverse, kKeyMouseDoubleDelay};
constexpr int kProgramTextKeys[] = {kKeySubProgram, kKeySubCmdLine, kKeySubLogfile,
                                    kKeySubWorkDir, kKeySubEnvironment};
constexpr int kFormatTextKeys[] = {kKeySubFilename, kKeySubOptions, kKeySubInput, kKeySubFiles};

// Builds the text line by line; every line ends with CR LF.
class ConfigTextWriter {
 public:
  explicit ConfigTextWriter(const Settings& s) : s_(s) {}

  std::string Write(std::uint16_t sectionMask, std::uint16_t programMask);

 private:
  // The keyword, then value with any line break taken out, so that no
  // value can turn into lines of its own.
  void Line(int keyword, std::string_view value, std::string_view suffix = {}) {
    text_ += KeywordText(keyword);
    for (char c : value)
      if (c != '\r' && c != '\n') text_ += c;
    text_ += suffix;
    text_ += "\r\n";
  }
  void NumberLine(int keyword, int value) { Line(keyword, std::to_string(value)); }
  void SettingLine(int keyword) {
    const ConfigKey& key = ConfigKeyRow(keyword);
    if (key.text.get)
      Line(keyword, key.text.get(s_));
    else
      NumberLine(keyword, key.number.get(s_));
  }
  template <std::size_t N>
  void SettingLines(const int (&keywords)[N]) {
    for (int keyword : keywords) SettingLine(keyword);
  }

  void WriteFormats();
  void WriteVideo();
  void WriteEditor();
  void WriteEnvironments();
  void WritePrograms(std::uint16_t programMask);
  void WriteProgramBlock(int keyword, const ProgramEntry& entry);

  const Settings& s_;
  std::string text_;
};

std::string ConfigTextWriter::Write(std::uint16_t sectionMask, std::uint16_t programMask) {
  Line(kKeyVersion27, {});
  if (sectionMask & kChangedLanguage) {
    Line(kKeyLanguageSection, {});
    SettingLines(kLanguageKeys);
  }
  if (sectionMask & kChangedDirectories) {
    Line(kKeyDirectoriesSection, {});
    SettingLines(kDirectoryKeys);
  }
  if (sectionMask & (kChangedFormatDirs | kChangedFormats)) Line(kKeyFormatsSection, {});
  if (sectionMask & kChangedFormatDirs) SettingLines(kFormatDirKeys);
  if (sectionMask & kChangedFormats) WriteFormats();
  if (sectionMask & kChangedVideo) WriteVideo();
  if (sectionMask & kChangedEditor) WriteEditor();
  if (sectionMask & kChangedEnvironments) WriteEnvironments();
  if (programMask != 0) WritePrograms(programMask);
  if (sectionMask & kWriteDesktopLine) Line(kKeyDesktopSection, {});
  return std::move(text_);
}

// What follows a format's options: "<" for the current format; otherwise a
// blank where the options end in "<" or a blank, which the reader drops
// again, so that such options never read as the current marker.
std::string_view OptionsEnd(std::string_view options, bool current) {
  if (current) return "<";
  bool guarded = !options.empty() && (options.back() == '<' || options.back() == ' ');
  return guarded ? " " : "";
}

void ConfigTextWriter::WriteFormats() {
  for (int i = 0; i < s_.FormatList.size(); ++i) {
    const FormatEntry& entry = *s_.FormatList.at(i);
    Line(kKeyFormat, entry.Name, "=");
    for (int keyword : kFormatTextKeys) {
      std::string_view value = ConfigKeyRow(keyword).formatText.get(entry);
      Line(keyword, value, keyword == kKeySubOptions ? OptionsEnd(value, i == s_.CurrentFormat) : "");
    }
    NumberLine(kKeySubHints, ConfigKeyRow(kKeySubHints).formatNumber.get(entry));
  }
  SettingLine(kKeyScanLines);
}

void ConfigTextWriter::WriteVideo() {
  Line(kKeyVideoSection, {});
  SettingLine(kKeyScreenMode);
  Line(kKeyColors, FormatColors(s_.Colors));
  SettingLines(kVideoNumberKeys);
}

void ConfigTextWriter::WriteEditor() {
  Line(kKeyEditorSection, {});
  for (int d = 0; d < kEditorMacroCount; ++d) {
    std::string key = std::string(1, static_cast<char>('0' + d)) + "=";
    Line(kKeyMacro, key + s_.EditorMacros[d].str());
  }
  // The line must fit the reader's line, or its end would be lost.
  std::size_t room = platform::kMaxLineLength - KeywordText(kKeySyntaxChars).size();
  Line(kKeySyntaxChars, FormatSyntaxChars(s_.CharClassTable, room));
  SettingLines(kEditorNumberKeys);
}

void ConfigTextWriter::WriteEnvironments() {
  Line(kKeyEnvironmentsSection, {});
  for (int i = 0; i < s_.EnvironmentList.size(); ++i) {
    const EnvironmentEntry& entry = *s_.EnvironmentList.at(i);
    Line(kKeyEnvironment, entry.Name);
    // Each variable on a line of its own; an empty line would end the
    // block early and let the rest be read as configuration keys.
    std::string_view rest = entry.Text;
    while (!rest.empty()) {
      std::size_t end = rest.find('\n');
      std::string_view line = rest.substr(0, end);
      rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
      bool blank = line.find_first_not_of('\r') == std::string_view::npos;
      if (!blank) Line(kKeyValueOnly, line);
    }
    Line(kKeyValueOnly, {});
  }
}

void ConfigTextWriter::WritePrograms(std::uint16_t programMask) {
  Line(kKeyProgramsSection, {});
  for (int slot = 0; slot < kProgramSlotCount; ++slot) {
    const ProgramEntry* entry = s_.ProgramSlots.at(slot);
    if ((programMask & SlotKind(slot)) && entry) WriteProgramBlock(kKeyFirstProgram + slot, *entry);
  }
  if (programMask & kKindPrinter) {
    for (int i = 0; i < s_.PrinterList.size(); ++i)
      WriteProgramBlock(i == s_.CurrentPrinter ? kKeyFinalPrinter : kKeyPrinter,
                        *s_.PrinterList.at(i));
  }
  if (programMask & kKindTool) {
    for (int i = 0; i < s_.ToolList.size(); ++i) WriteProgramBlock(kKeyTool, *s_.ToolList.at(i));
  }
}

void ConfigTextWriter::WriteProgramBlock(int keyword, const ProgramEntry& entry) {
  Line(keyword, entry.Name, "=");
  for (int sub : kProgramTextKeys) Line(sub, ConfigKeyRow(sub).programText.get(entry));
  NumberLine(kKeySubFlags, ConfigKeyRow(kKeySubFlags).programNumber.get(entry));
}

}  // namespace

std::string ConfigText(std::uint16_t sectionMask, std::uint16_t programMask,
                       const Settings& source) {
  return ConfigTextWriter(source).Write(sectionMask, programMask);
}

void WriteConfig(std::ostream& out, std::uint16_t sectionMask, std::uint16_t programMask,
                 const Settings& source) {
  out << ConfigText(sectionMask, programMask, source);
}

platform::Outcome WriteConfigFile(const std::string& name, std::uint16_t sectionMask,
                                  std::uint16_t programMask, const Settings& source) {
  return platform::SafeWriteFile(name, ConfigText(sectionMask, programMask, source));
}

}  // namespace config
