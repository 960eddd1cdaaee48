#include "config/config_reader.h"

#include <functional>
#include <memory>
#include <string_view>

#include "config/config_keys.h"
#include "config/line_reader.h"
#include "config/message_texts.h"
#include "config/palette_text.h"
#include "config/syntax_chars.h"

namespace config {

namespace {

ConfigHooks& HooksStore() {
  static ConfigHooks hooks;
  return hooks;
}

// Which of the three accepted headers a file starts with.
enum class FileVersion { k25, k26, k27 };

std::string_view SkipSpaces(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  return text;
}

// The characters of rest up to terminator (or its end); they and the
// terminator are taken off rest.
std::string_view TakeUntil(std::string_view& rest, char terminator) {
  std::size_t end = rest.find(terminator);
  std::string_view field = rest.substr(0, end);
  rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
  return field;
}

bool IsVersionHeader(int keyword) {
  return keyword == kKeyVersion25 || keyword == kKeyVersion26 || keyword == kKeyVersion27;
}

// One reading of one stream into the settings; follows the file's lines
// with the current section and the entry open for sub-key lines.
class ConfigParser {
 public:
  // Gives the next line; false when the stream had no byte left.
  using LineSource = std::function<bool(std::string& line)>;

  ConfigParser(LineSource lines, const ConfigHooks& hooks, Settings& target)
      : lines_(std::move(lines)), hooks_(hooks), s_(target) {}

  ConfigReadResult run();

 private:
  // Handles one line after the header; false ends the reading.
  bool handleLine();
  bool handleValue(const ConfigKey& key, std::string_view value);
  bool handleNumber(const ConfigKey& key, std::string_view value);
  bool handleSubKey(const ConfigKey& key, std::string_view value);
  void readProgramEntry(int keyword, std::string_view value);
  void readFormatEntry(std::string_view value);
  void readEnvironmentBlock(std::string_view value);
  bool readMacro(std::string_view value);
  bool fail(int errorText);
  // Whether value fits a name; a longer one marks the line as too long.
  bool fitsName(std::string_view value) {
    if (value.size() > platform::kMaxPathLength) tooLong_ = true;
    return !tooLong_;
  }
  // Puts value into a name field unless it is too long for it.
  void takeName(Path& field, std::string_view value) {
    if (fitsName(value)) field = value;
  }
  void refresh() {
    if (hooks_.refreshDisplay) hooks_.refreshDisplay();
  }
  void closeEntry() {
    openProgram_ = nullptr;
    openFormat_ = nullptr;
  }

  LineSource lines_;
  const ConfigHooks hooks_;  // a copy: a reporter may install other hooks
  Settings& s_;
  ConfigReadResult result_;
  std::string line_;
  int lineNumber_ = 0;
  FileVersion version_ = FileVersion::k27;
  const SectionKeys* section_ = nullptr;  // none before the first header
  ProgramEntry* openProgram_ = nullptr;
  FormatEntry* openFormat_ = nullptr;
  bool tooLong_ = false;  // a value of the current line is too long
};

ConfigReadResult ConfigParser::run() {
  lines_(line_);
  lineNumber_ = 1;
  int header = MatchKeyword(line_);
  if (!IsVersionHeader(header)) {
    fail(kErrorBadHeader);
    return result_;
  }
  version_ = header == kKeyVersion25   ? FileVersion::k25
             : header == kKeyVersion26 ? FileVersion::k26
                                       : FileVersion::k27;
  section_ = nullptr;
  closeEntry();
  while (lines_(line_)) {
    ++lineNumber_;
    if (!handleLine()) break;
  }
  return result_;
}

bool ConfigParser::handleLine() {
  if (line_.size() > kMaxConfigLineLength) return fail(kErrorValueTooLong);
  if (line_.empty() || line_.front() == ';' || line_.front() == '\x1A') return true;
  if (line_.front() == ' ') {
    if (openProgram_ == nullptr && openFormat_ == nullptr) return fail(kErrorKeyNotAllowed);
  } else {
    closeEntry();
  }

  int keyword = MatchKeyword(line_);
  if (keyword < 0 || IsVersionHeader(keyword)) return fail(kErrorUnknownKeyword);
  if (keyword == kKeyDesktopSection) {
    result_.reachedDesktop = true;
    return false;
  }
  if (const SectionKeys* section = FindSection(keyword)) {
    section_ = section;
    return true;
  }
  if (section_ == nullptr || keyword < section_->first || keyword > section_->last)
    return fail(kErrorKeyNotAllowed);

  std::string_view value = std::string_view(line_).substr(KeywordText(keyword).size());
  tooLong_ = false;
  if (!handleValue(ConfigKeyRow(keyword), value)) return false;
  return tooLong_ ? fail(kErrorValueTooLong) : true;
}

bool ConfigParser::handleValue(const ConfigKey& key, std::string_view value) {
  switch (key.kind) {
    case ValueKind::kString:
      if (!fitsName(SkipSpaces(value))) return true;
      key.text.set(s_, SkipSpaces(value));
      break;
    case ValueKind::kTextfile: {
      if (!fitsName(SkipSpaces(value))) return true;
      key.text.set(s_, SkipSpaces(value));
      // An empty name keeps the texts in use: the writer stores the
      // language group even when no message file was ever named.
      if (!s_.Textfile.empty()) {
        int error = hooks_.loadTextFile ? hooks_.loadTextFile(s_.Textfile.str())
                                        : LoadTextFile(s_.Textfile.str(), TextFileDemand::kComplete);
        if (error != 0) return fail(error);
      }
      break;
    }
    case ValueKind::kDriveLetter:
      // There is one drive: the key is accepted and changes nothing (the
      // first character of TeXDir is its "/").
      return true;
    case ValueKind::kNumber:
    case ValueKind::kEditorFlags:
      if (!handleNumber(key, value)) return false;
      break;
    case ValueKind::kProgramEntry:
      readProgramEntry(key.keyword, value);
      break;
    case ValueKind::kFormatEntry:
      readFormatEntry(value);
      break;
    case ValueKind::kEnvironmentBlock:
      readEnvironmentBlock(value);
      break;
    case ValueKind::kSubKeyString:
    case ValueKind::kSubKeyNumber:
    case ValueKind::kSubKeyOptions:
      return handleSubKey(key, value);
    case ValueKind::kMacro:
      if (!readMacro(value)) return fail(kErrorBadMacro);
      break;
    case ValueKind::kCharClasses:
      s_.CharClassTable = ParseSyntaxChars(value);
      break;
    case ValueKind::kColors:
      ParseColors(value, s_.Colors);
      break;
    case ValueKind::kIgnored:
    case ValueKind::kNone:
      break;
  }
  s_.ChangedSections |= key.changeBit;
  if (key.refreshesDisplay) refresh();
  return true;
}

bool ConfigParser::handleNumber(const ConfigKey& key, std::string_view value) {
  std::uint16_t number = 0;
  if (!ParseNumber(value, number)) return fail(kErrorBadNumber);
  key.number.set(s_, number);
  // Files before V2.7 kept the search options in the low byte of the
  // editor flags and the editor options in its high byte.
  if (key.kind == ValueKind::kEditorFlags && version_ != FileVersion::k27) {
    s_.SearchFlags = static_cast<std::uint16_t>((s_.SearchFlags & 0xFF00) | (number & 0x00FF));
    s_.EditorFlags = static_cast<std::uint16_t>((number & 0xFF00) | (number >> 8));
  }
  return true;
}

bool ConfigParser::handleSubKey(const ConfigKey& key, std::string_view value) {
  if (openProgram_ != nullptr) {
    if (key.programText.set) {
      if (!fitsName(SkipSpaces(value))) return true;
      key.programText.set(*openProgram_, SkipSpaces(value));
      return true;
    }
    if (key.programNumber.set) {
      std::uint16_t number = 0;
      if (!ParseNumber(value, number)) return fail(kErrorBadNumber);
      key.programNumber.set(*openProgram_, number);
      return true;
    }
  }
  if (openFormat_ != nullptr) {
    if (key.formatNumber.set) {
      std::uint16_t number = 0;
      if (!ParseNumber(value, number)) return fail(kErrorBadNumber);
      key.formatNumber.set(*openFormat_, number);
      return true;
    }
    if (key.formatText.set) {
      value = SkipSpaces(value);
      if (key.kind == ValueKind::kSubKeyOptions && !value.empty() && value.back() == '<') {
        value.remove_suffix(1);
        s_.CurrentFormat = static_cast<std::int16_t>(s_.FormatList.indexOf(openFormat_));
      } else if (key.kind == ValueKind::kSubKeyOptions && !value.empty() && value.back() == ' ') {
        // A final blank guards options that end in "<" or a blank (the
        // writer adds it), so that they do not read as the current marker.
        value.remove_suffix(1);
      }
      if (!fitsName(value)) return true;
      key.formatText.set(*openFormat_, value);
      return true;
    }
  }
  // A sub-key of the other entry kind: its section rules it out already,
  // but an entry left open across sections must not take it.
  return fail(kErrorKeyNotAllowed);
}

void ConfigParser::readProgramEntry(int keyword, std::string_view value) {
  auto entry = std::make_unique<ProgramEntry>();
  std::string_view rest = SkipSpaces(value);
  entry->Name = TakeUntil(rest, '=');
  bool blockForm = rest.empty();
  if (!blockForm) {
    if (rest.front() == '<') {
      rest.remove_prefix(1);
      // Leading blanks are skipped in each field, as in the block form.
      entry->Environment = SkipSpaces(TakeUntil(rest, ','));
      if (version_ == FileVersion::k25) {
        takeName(entry->Logfile, SkipSpaces(TakeUntil(rest, '>')));
      } else {
        takeName(entry->Logfile, SkipSpaces(TakeUntil(rest, ',')));
        takeName(entry->WorkDir, SkipSpaces(TakeUntil(rest, '>')));
      }
    }
    rest = SkipSpaces(rest);
    takeName(entry->Program, TakeUntil(rest, ' '));
    takeName(entry->CmdLine, SkipSpaces(rest));
  }
  if (tooLong_) return;
  entry->Kind = KindOfKey(keyword);
  s_.ChangedPrograms |= entry->Kind;

  ProgramEntry* stored = entry.get();
  int slot = SlotOfKey(keyword);
  if (slot >= 0) {
    s_.ProgramSlots.set(slot, std::move(entry));
  } else if (keyword == kKeyTool) {
    InsertOrReplace(s_.ToolList, std::move(entry));
  } else {
    int index = InsertOrReplace(s_.PrinterList, std::move(entry));
    if (keyword == kKeyFinalPrinter) s_.CurrentPrinter = static_cast<std::int16_t>(index);
  }
  if (blockForm) openProgram_ = stored;
}

void ConfigParser::readFormatEntry(std::string_view value) {
  auto entry = std::make_unique<FormatEntry>();
  std::string_view rest = value;
  entry->Name = TakeUntil(rest, '=');
  bool blockForm = rest.empty();
  bool current = false;
  if (!blockForm) {
    takeName(entry->Filename, TakeUntil(rest, ' '));
    if (tooLong_) return;
    current = rest.find('<') != std::string_view::npos;
    // Leading blanks are skipped, as in the block form, which is how the
    // entry is written back.
    entry->Options = SkipSpaces(TakeUntil(rest, '<'));
  }
  FormatEntry* stored = entry.get();
  int index = InsertOrReplace(s_.FormatList, std::move(entry));
  if (current) s_.CurrentFormat = static_cast<std::int16_t>(index);
  if (blockForm) openFormat_ = stored;
}

void ConfigParser::readEnvironmentBlock(std::string_view value) {
  auto entry = std::make_unique<EnvironmentEntry>();
  entry->Name = SkipSpaces(value);
  std::string text;
  bool full = false;
  std::string line;
  while (lines_(line)) {
    ++lineNumber_;
    if (line.empty()) break;
    if (full) continue;  // read past the rest of the block
    if (!text.empty()) text += "\r\n";
    text += line;
    if (text.size() >= decltype(entry->Text)::kCapacity) full = true;
  }
  entry->Text = text;
  InsertOrReplace(s_.EnvironmentList, std::move(entry));
}

bool ConfigParser::readMacro(std::string_view value) {
  if (value.size() < 2 || value[0] < '0' || value[0] > '9' || value[1] != '=') return false;
  takeName(s_.EditorMacros[value[0] - '0'], SkipSpaces(value.substr(2)));
  return true;
}

bool ConfigParser::fail(int errorText) {
  result_.errorText = errorText;
  result_.errorLine = lineNumber_;
  if (hooks_.reportError)
    hooks_.reportError(FormatText(kErrorLineMessage, {GetText(errorText), lineNumber_, line_}));
  return false;
}

}  // namespace

void SetConfigHooks(ConfigHooks hooks) { HooksStore() = std::move(hooks); }

const ConfigHooks& InstalledConfigHooks() { return HooksStore(); }

ConfigReadResult ReadConfigStream(platform::ReadStream& in, const ConfigHooks& hooks,
                                  Settings& target) {
  // One character more than a line may have shows a line that is too long.
  auto lines = [&in](std::string& line) { return platform::ReadStreamLine(in, line, kMaxConfigLineLength + 1); };
  return ConfigParser(lines, hooks, target).run();
}

ConfigReadResult ReadConfigStream(std::istream& in, const ConfigHooks& hooks, Settings& target) {
  StreamLineReader reader(in, kMaxConfigLineLength + 1);
  auto lines = [&reader](std::string& line) { return reader.readLine(line); };
  return ConfigParser(lines, hooks, target).run();
}

bool ReadConfig(const std::string& name, bool keepChanges, const ConfigHooks& hooks,
                Settings& target) {
  // The stream opens regular files only: a directory, a device or a pipe
  // would give no lines or never end.
  platform::ReadStream in;
  if (!in.open(name)) return true;
  ReadConfigStream(in, hooks, target);
  if (!keepChanges) {
    target.ChangedSections = 0;
    target.ChangedPrograms = 0;
  }
  return false;
}

bool ParseNumber(std::string_view text, std::uint16_t& value) {
  bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  if (text.empty()) return false;
  std::uint16_t result = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    result = static_cast<std::uint16_t>(result * 10 + (c - '0'));
  }
  value = negative ? static_cast<std::uint16_t>(-result) : result;
  return true;
}

}  // namespace config
