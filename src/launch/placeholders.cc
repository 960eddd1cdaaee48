#include "launch/placeholders.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/environment.h"

namespace launch {

namespace {

bool queryCancelled = false;

// Modifier bits; N is B and E together.
enum Modifier : std::uint8_t {
  kDrive = 0x01,
  kPath = 0x02,
  kBase = 0x04,
  kExtension = 0x08,
  kRemoveWord = 0x10,
};
constexpr std::uint8_t kNoModifiers = 0;
constexpr std::uint8_t kNameModifiers = kDrive | kPath | kBase | kExtension;
constexpr std::uint8_t kAllModifiers = kNameModifiers | kRemoveWord;
constexpr std::uint8_t kRemoveWordOnly = kRemoveWord;

struct ModifierLetter {
  char letter;
  std::uint8_t bits;
};
constexpr ModifierLetter kModifierLetters[] = {
    {'D', kDrive}, {'P', kPath}, {'B', kBase}, {'E', kExtension},
    {'N', kBase | kExtension}, {'-', kRemoveWord},
};

std::uint8_t ModifierBits(char c) {
  for (const auto& m : kModifierLetters)
    if (m.letter == c) return m.bits;
  return 0;
}

// How an inserted value is treated.
enum class ValueKind : std::uint8_t {
  // A name taken from the file system (the work files): inserted exactly
  // as it is, so a "%" or "#" in a file name stays what it is.
  kLiteralName,
  // A setting that holds names or lists of names: expanded in turn, and
  // everything it yields is an inserted value.
  kNameTemplate,
  // Text the user wrote (command lines, options): expanded in turn, its
  // own characters stay user words.
  kUserTemplate,
  // Text the user typed for this run (query answers, print options): the
  // same, but its words reach the command interpreter quoted, never as
  // syntax.
  kTypedTemplate,
};

// Where a character of an expansion came from.
enum class Origin : std::uint8_t {
  kWritten,   // the template, or a setting of command words
  kTyped,     // a query answer or print option
  kInserted,  // a value a placeholder inserted (a name)
};

// A value a placeholder selected, with the modifiers it honours.
struct Value {
  std::string_view text;
  ValueKind kind = ValueKind::kUserTemplate;
  std::uint8_t honoured = kNoModifiers;
};

// Where the values come from during one expansion.
struct ValueSources {
  const config::Settings& settings;
  const PlaceholderContext& context;
};

// The placeholder letters and what they select. Each table follows the
// letter table of its selector.
struct ProgramLetter {
  char letter;
  int slot;  // kPrinterSlot: the selected printer
};
constexpr int kPrinterSlot = -1;
constexpr ProgramLetter kProgramLetters[] = {
    {'e', config::kSlotEditor},  {'c', config::kSlotTeXcad},     {'t', config::kSlotTeXprg},
    {'g', config::kSlotBigTeXprg}, {'b', config::kSlotBibTeX},   {'i', config::kSlotIndexer},
    {'m', config::kSlotMFjob},   {'v', config::kSlotPreviewer},  {'p', kPrinterSlot},
    {'d', kPrinterSlot},         {'f', kPrinterSlot},
};

struct ProgramFieldLetter {
  char letter;
  config::Path config::ProgramEntry::*field;
  std::uint8_t honoured;
  ValueKind kind;
};
constexpr ProgramFieldLetter kProgramFieldLetters[] = {
    {'p', &config::ProgramEntry::Program, kAllModifiers, ValueKind::kNameTemplate},
    {'l', &config::ProgramEntry::Logfile, kAllModifiers, ValueKind::kNameTemplate},
    {'c', &config::ProgramEntry::CmdLine, kNoModifiers, ValueKind::kUserTemplate},
    {'w', &config::ProgramEntry::WorkDir, kNoModifiers, ValueKind::kNameTemplate},
};

struct FormatLetter {
  char letter;
  std::string_view (*value)(const config::FormatEntry&);
  std::uint8_t honoured;
  ValueKind kind;
};
constexpr FormatLetter kFormatLetters[] = {
    {'f', [](const config::FormatEntry& f) { return f.Filename.view(); }, kNameModifiers,
     ValueKind::kNameTemplate},
    {'o', [](const config::FormatEntry& f) { return f.Options.view(); }, kNoModifiers,
     ValueKind::kUserTemplate},
    {'i', [](const config::FormatEntry& f) { return f.Input.view(); }, kNoModifiers,
     ValueKind::kNameTemplate},
    {'m', [](const config::FormatEntry& f) { return f.Files.view(); }, kNoModifiers,
     ValueKind::kNameTemplate},
};

// A letter that selects a setting directly (after %f for the format
// directories, after %d and after %s).
struct SettingLetter {
  char letter;
  std::string_view (*value)(const ValueSources&);
  std::uint8_t honoured;
  ValueKind kind;
};
constexpr SettingLetter kFormatDirLetters[] = {
    {'d', [](const ValueSources& v) { return v.settings.FormatDirs.view(); }, kNoModifiers,
     ValueKind::kNameTemplate},
    {'g', [](const ValueSources& v) { return v.settings.BigFormatDirs.view(); }, kNoModifiers,
     ValueKind::kNameTemplate},
};
constexpr SettingLetter kDirectoryLetters[] = {
    {'t', [](const ValueSources& v) { return v.settings.TeXDir.view(); }, kNameModifiers,
     ValueKind::kNameTemplate},
    {'p', [](const ValueSources& v) { return v.settings.PathList.view(); }, kNoModifiers,
     ValueKind::kNameTemplate},
    {'i', [](const ValueSources& v) { return v.settings.TeXInputDirs.view(); }, kNoModifiers,
     ValueKind::kNameTemplate},
    {'g', [](const ValueSources& v) { return v.settings.GraphicDirs.view(); }, kNoModifiers,
     ValueKind::kNameTemplate},
    {'f', [](const ValueSources& v) { return v.settings.TeXFontDirs.view(); }, kNoModifiers,
     ValueKind::kNameTemplate},
    {'m', [](const ValueSources& v) { return v.settings.MetricDirs.view(); }, kNoModifiers,
     ValueKind::kNameTemplate},
    {'b', [](const ValueSources& v) { return v.settings.BibTeXDirs.view(); }, kNoModifiers,
     ValueKind::kNameTemplate},
    {'c', [](const ValueSources& v) { return v.settings.BibStyleDirs.view(); }, kNoModifiers,
     ValueKind::kNameTemplate},
    {'s', [](const ValueSources& v) { return v.settings.IndexStyleDirs.view(); }, kNoModifiers,
     ValueKind::kNameTemplate},
    {'e', [](const ValueSources& v) { return v.settings.OS2Pipe.view(); }, kNoModifiers,
     ValueKind::kNameTemplate},
};
constexpr SettingLetter kStringLetters[] = {
    {'l', [](const ValueSources& v) { return v.settings.PrintOptions.Fields[0].view(); },
     kRemoveWordOnly, ValueKind::kTypedTemplate},
    {'t', [](const ValueSources& v) { return v.settings.PrintOptions.Fields[1].view(); },
     kRemoveWordOnly, ValueKind::kTypedTemplate},
    {'s', [](const ValueSources& v) { return v.settings.PrintOptions.Fields[2].view(); },
     kRemoveWordOnly, ValueKind::kTypedTemplate},
    {'e', [](const ValueSources& v) { return v.settings.PrintOptions.Fields[3].view(); },
     kRemoveWordOnly, ValueKind::kTypedTemplate},
    {'o', [](const ValueSources& v) { return v.settings.PrintOptions.FreeText.view(); },
     kRemoveWordOnly, ValueKind::kTypedTemplate},
    {'j', [](const ValueSources& v) { return v.context.errorLine.view(); }, kRemoveWordOnly,
     ValueKind::kLiteralName},
    {'c', [](const ValueSources& v) { return v.context.editorFileName.view(); }, kNoModifiers,
     ValueKind::kNameTemplate},
    {'g', [](const ValueSources& v) { return v.context.previewPage.view(); }, kRemoveWordOnly,
     ValueKind::kLiteralName},
    {'m', [](const ValueSources& v) { return v.settings.MFjobFile.view(); }, kNoModifiers,
     ValueKind::kNameTemplate},
};

template <class Row, std::size_t N>
const Row* FindLetter(const Row (&table)[N], char letter) {
  for (const auto& row : table)
    if (row.letter == letter) return &row;
  return nullptr;
}

template <std::size_t N>
std::optional<Value> SettingValue(const SettingLetter (&table)[N], char letter,
                                  const ValueSources& sources) {
  const SettingLetter* row = FindLetter(table, letter);
  if (!row) return std::nullopt;
  return Value{row->value(sources), row->kind, row->honoured};
}

// The drive letter of TeXDir.
constexpr std::string_view kTeXDriveTemplate = "%Ddt";

// Environment names are compared by their first 31 characters in capitals.
constexpr std::size_t kEnvironmentNameLength = 31;

// An expansion text of at most kMaxExpansionLength characters that knows,
// per character, whether it is an inserted value.
class OriginText {
 public:
  int size() const { return static_cast<int>(chars_.size()); }
  bool empty() const { return chars_.empty(); }
  bool full() const { return chars_.size() == kMaxExpansionLength; }
  char at(int i) const { return chars_[i]; }
  bool isValue(int i) const { return origin_[i] == Origin::kInserted; }
  Origin origin(int i) const { return origin_[i]; }
  std::string_view view() const { return chars_; }

  // Returns false when the text is full and c was dropped.
  bool add(char c, Origin origin) {
    if (full()) return false;
    chars_.push_back(c);
    origin_.push_back(origin);
    return true;
  }
  // Adds characters [from, to) of other with their origins.
  bool addRange(const OriginText& other, int from, int to) {
    for (int i = from; i < to; ++i)
      if (!add(other.at(i), other.origin(i))) return false;
    return true;
  }
  void cutTo(int size) {
    if (size < this->size()) {
      std::size_t kept = size < 0 ? 0 : static_cast<std::size_t>(size);
      chars_.resize(kept);
      origin_.resize(kept);
    }
  }

 private:
  std::string chars_;
  std::vector<Origin> origin_;
};

// A text being read, one of the sources of the expansion.
struct Source {
  std::string_view text;
  std::size_t pos = 0;
  bool atEnd() const { return pos >= text.size(); }
  char peek() const { return text[pos]; }
  char next() { return text[pos++]; }
};

// One expansion: reads sources left to right and writes to an output; a
// value is read as a nested source, straight into the same output or, when
// modifiers select parts of it, into a separate text first.
class Expander {
 public:
  explicit Expander(const ValueSources& sources) : sources_(sources) {}

  bool truncated() const { return truncated_; }

  // Reads source into out. pendingHash is the output position of the "#"
  // in force (or -1); the caller's own stays as it was. origin is what
  // everything written here counts as.
  void expand(Source source, Origin origin, int pendingHash, OriginText& out, int depth) {
    while (!source.atEnd()) {
      if (out.full()) {
        truncated_ = true;
        return;
      }
      char c = source.next();
      if (c == '#') {
        pendingHash = out.size();
        out.add(c, origin);
      } else if (c == '!' && pendingHash >= 0 && pendingHash < out.size()) {
        insertEnvironmentValue(pendingHash, origin, out, depth);
        pendingHash = -1;
      } else if (c == '%') {
        expandPlaceholder(source, origin, pendingHash, out, depth);
      } else {
        out.add(c, origin);
      }
    }
  }

 private:
  // "#", the name and "!" give way to the variable's value.
  void insertEnvironmentValue(int hashPos, Origin origin, OriginText& out, int depth) {
    std::string_view name = out.view().substr(hashPos + 1);
    if (name.size() > kEnvironmentNameLength) name = name.substr(0, kEnvironmentNameLength);
    std::string key(name);
    for (char& c : key)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    out.cutTo(hashPos);
    std::string value = lookupEnvironment(key);
    insertValue(Value{value, ValueKind::kNameTemplate, kNoModifiers}, kNoModifiers, origin,
                -1, out, depth);
  }

  std::string lookupEnvironment(const std::string& key) {
    // A name with "=" would match the value of a shorter variable.
    if (key.empty() || key.find('=') != std::string::npos) return {};
    const auto& lookup = sources_.context.lookupEnvironment;
    std::optional<std::string> value = lookup ? lookup(key) : platform::EnvironmentVariable(key);
    if (!value) return {};
    if (value->size() > kMaxExpansionLength) {
      value->resize(kMaxExpansionLength);
      truncated_ = true;
    }
    return *value;
  }

  void expandPlaceholder(Source& source, Origin origin, int pendingHash, OriginText& out,
                         int depth) {
    std::uint8_t modifiers = 0;
    while (!source.atEnd() && ModifierBits(source.peek()) != 0)
      modifiers |= ModifierBits(source.next());
    if (source.atEnd()) return;  // a lone "%" at the end
    char selector = source.next();
    if (selector == '%' || selector == '#') {
      out.add(selector, origin);
      return;
    }
    if (selector == 'q') {
      std::string answer = askQuery(readPrompt(source));
      insertValue(Value{answer, ValueKind::kTypedTemplate, kAllModifiers}, modifiers, origin,
                  pendingHash, out, depth);
      return;
    }
    std::optional<Value> value = selectValue(selector, source);
    if (!value) return;
    insertValue(*value, modifiers & value->honoured, origin, pendingHash, out, depth);
  }

  // The value of a placeholder other than "%%", "%#" and "%q"; nullopt for
  // unknown or unusable placeholders. Consumes the letters after the
  // selector.
  std::optional<Value> selectValue(char selector, Source& source) {
    const config::Settings& settings = sources_.settings;
    switch (selector) {
      case 'e':
        return Value{settings.CurrentFile.view(), ValueKind::kLiteralName, kAllModifiers};
      case 'p': {
        const config::Path& file = settings.MainFile.empty() ? settings.CurrentFile
                                                             : settings.MainFile;
        return Value{file.view(), ValueKind::kLiteralName, kAllModifiers};
      }
      case 'r':
        return Value{kTeXDriveTemplate, ValueKind::kUserTemplate, kAllModifiers};
      case 'n':
        return programField(source);
      case 'f':
        return formatValue(source);
      case 'd':
        return source.atEnd() ? std::nullopt
                              : SettingValue(kDirectoryLetters, source.next(), sources_);
      case 's':
        return source.atEnd() ? std::nullopt
                              : SettingValue(kStringLetters, source.next(), sources_);
      default:  // "t" is reserved and inserts nothing, like an unknown selector
        return std::nullopt;
    }
  }

  std::optional<Value> programField(Source& source) {
    char programLetter = source.atEnd() ? '\0' : source.next();
    char fieldLetter = source.atEnd() ? '\0' : source.next();
    const ProgramLetter* program = FindLetter(kProgramLetters, programLetter);
    const ProgramFieldLetter* field = FindLetter(kProgramFieldLetters, fieldLetter);
    if (!program || !field) return std::nullopt;
    const config::Settings& settings = sources_.settings;
    const config::ProgramEntry* entry = program->slot == kPrinterSlot
                                            ? config::CurrentPrinterEntry(settings)
                                            : settings.ProgramSlots.at(program->slot);
    if (!entry) return std::nullopt;
    return Value{(entry->*field->field).view(), field->kind, field->honoured};
  }

  std::optional<Value> formatValue(Source& source) {
    if (source.atEnd()) return std::nullopt;
    char letter = source.next();
    if (std::optional<Value> dirs = SettingValue(kFormatDirLetters, letter, sources_)) return dirs;
    const FormatLetter* row = FindLetter(kFormatLetters, letter);
    const config::FormatEntry* format = config::CurrentFormatEntry(sources_.settings);
    if (!row || !format) return std::nullopt;
    return Value{row->value(*format), row->kind, row->honoured};
  }

  // The prompt runs from after the delimiter to the next delimiter (which
  // is consumed) or to the end of the source.
  static std::string_view readPrompt(Source& source) {
    if (source.atEnd()) return {};
    char delimiter = source.next();
    std::size_t start = source.pos;
    while (!source.atEnd() && source.peek() != delimiter) source.next();
    std::string_view prompt = source.text.substr(start, source.pos - start);
    if (!source.atEnd()) source.next();
    return prompt;
  }

  std::string askQuery(std::string_view prompt) {
    if (queryCancelled) return {};
    const QueryHandler& ask = sources_.context.askQuery;
    std::optional<std::string> answer = ask ? ask(prompt) : std::nullopt;
    if (!answer) {
      queryCancelled = true;
      return {};
    }
    if (answer->size() > kMaxExpansionLength) answer->resize(kMaxExpansionLength);
    return *answer;
  }

  // Whether one more value may be inserted at this depth.
  bool mayNest(int depth) {
    if (depth >= kMaxPlaceholderNesting || insertionsLeft_ <= 0) return false;
    --insertionsLeft_;
    return true;
  }

  // Writes value (its modifiers already reduced) to out.
  void insertValue(const Value& value, std::uint8_t modifiers, Origin origin, int pendingHash,
                   OriginText& out, int depth) {
    Origin inner = valueOrigin(value.kind, origin);
    if (modifiers == kNoModifiers) {
      writeValue(value, inner, pendingHash, out, depth);
      return;
    }
    OriginText whole;
    writeValue(value, inner, -1, whole, depth);
    addSelectedParts(whole, modifiers, out);
  }

  // What the characters of a value count as, inside text of origin outer:
  // everything inside an inserted value is inserted, typed text stays typed.
  static Origin valueOrigin(ValueKind kind, Origin outer) {
    if (outer == Origin::kInserted) return Origin::kInserted;
    switch (kind) {
      case ValueKind::kUserTemplate: return outer;
      case ValueKind::kTypedTemplate: return Origin::kTyped;
      default: return Origin::kInserted;
    }
  }

  // A name is copied as it is; a template is expanded one level deeper.
  void writeValue(const Value& value, Origin origin, int pendingHash, OriginText& out, int depth) {
    if (value.kind == ValueKind::kLiteralName) {
      for (char c : value.text)
        if (!out.add(c, origin)) {
          truncated_ = true;
          return;
        }
      return;
    }
    if (!mayNest(depth)) return;
    expand(Source{value.text}, origin, pendingHash, out, depth + 1);
  }

  // The parts of a file name that the modifiers select, in the order
  // drive, path, base name, extension.
  void addSelectedParts(const OriginText& whole, std::uint8_t modifiers, OriginText& out) {
    if (whole.empty()) {
      if (modifiers & kRemoveWord) removeWordBefore(out);
      return;
    }
    if ((modifiers & kNameModifiers) == 0) {
      addOrMarkTruncated(out, whole, 0, whole.size());
      return;
    }
    std::string_view text = whole.view();
    std::size_t lastSlash = text.rfind('/');
    int nameStart = lastSlash == std::string_view::npos ? 0 : static_cast<int>(lastSlash) + 1;
    int extensionStart = findExtensionStart(text, nameStart);
    int end = whole.size();
    bool hasDirectory = nameStart > 0;
    int pathStart = 0;
    if ((modifiers & kDrive) && hasDirectory) {
      addOrMarkTruncated(out, whole, 0, 1);
      pathStart = 1;
    }
    if (modifiers & kPath) addOrMarkTruncated(out, whole, pathStart, nameStart);
    if (modifiers & kBase) addPartOrBlank(out, whole, nameStart, extensionStart);
    if (modifiers & kExtension) addPartOrBlank(out, whole, extensionStart, end);
  }

  // The extension begins at the last dot of the name part; leading dots
  // belong to the name (".latexmkrc" has none). Without one it is empty.
  static int findExtensionStart(std::string_view text, int nameStart) {
    std::size_t first = text.find_first_not_of('.', nameStart);
    if (first == std::string_view::npos) return static_cast<int>(text.size());
    std::size_t dot = text.rfind('.');
    return dot == std::string_view::npos || dot < first ? static_cast<int>(text.size())
                                                        : static_cast<int>(dot);
  }

  // An empty base name or extension stands as one blank; the blank
  // separates words and is not part of the name.
  void addPartOrBlank(OriginText& out, const OriginText& whole, int from, int to) {
    if (from == to) {
      if (!out.add(' ', Origin::kWritten)) truncated_ = true;
      return;
    }
    addOrMarkTruncated(out, whole, from, to);
  }

  void addOrMarkTruncated(OriginText& out, const OriginText& whole, int from, int to) {
    if (!out.addRange(whole, from, to)) truncated_ = true;
  }

  // Cuts out back to just after its last word-separating blank. Blanks
  // inside inserted names do not separate words.
  static void removeWordBefore(OriginText& out) {
    int keep = 0;
    for (int i = out.size() - 1; i >= 0; --i)
      if (out.at(i) == ' ' && !out.isValue(i)) {
        keep = i + 1;
        break;
      }
    out.cutTo(keep);
  }

  const ValueSources& sources_;
  int insertionsLeft_ = kMaxPlaceholderInsertions;
  bool truncated_ = false;
};

std::vector<platform::CommandSegment> Segments(const OriginText& text) {
  std::vector<platform::CommandSegment> segments;
  for (int i = 0; i < text.size(); ++i) {
    bool literal = text.isValue(i);
    bool typed = text.origin(i) == Origin::kTyped;
    if (segments.empty() || segments.back().literal != literal || segments.back().typed != typed)
      segments.push_back({{}, literal, typed});
    segments.back().text.push_back(text.at(i));
  }
  return segments;
}

}  // namespace

PlaceholderContext& placeholderContext() {
  static PlaceholderContext context;
  return context;
}

std::string PlaceholderExpansion::text() const {
  std::string result;
  for (const auto& segment : segments) result += segment.text;
  return result;
}

PlaceholderExpansion ExpandPlaceholderSegments(std::string_view templateText,
                                               const PlaceholderContext& context) {
  const config::Settings& settings = context.settings ? *context.settings : config::settings();
  ValueSources sources{settings, context};
  Expander expander(sources);
  OriginText out;
  expander.expand(Source{templateText}, Origin::kWritten, -1, out, 0);
  return PlaceholderExpansion{Segments(out), expander.truncated()};
}

std::string ExpandPlaceholders(std::string_view templateText, const PlaceholderContext& context) {
  return ExpandPlaceholderSegments(templateText, context).text();
}

bool QueryCancelled() { return queryCancelled; }

void ClearQueryCancelled() { queryCancelled = false; }

}  // namespace launch
