// The message-text table: the built-in texts, the loader of message files
// and the formatting of a text with its arguments.
#include "config/message_texts.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <istream>
#include <limits>
#include <memory>
#include <new>
#include <string_view>
#include <system_error>

#ifndef QUILLBOX_VERSION
#define QUILLBOX_VERSION "0.1.0"
#endif

namespace config {
namespace {

constexpr int kTextCount = kLastText + 1;

// Text -1: shown by the about command; no message file replaces it. The
// leading code 3 centres it in the framework's static text.
constexpr std::string_view kBanner = "\x03Quillbox " QUILLBOX_VERSION " - a shell for TeX";

// One text with its number.
// Texts 0 to kLastText of one message file.
struct TextTable {
  std::array<std::string, kTextCount> texts;
};

struct NumberedText {
  int number;
  std::string text;
};

// The texts that exist before any message file is loaded: the configuration
// reader must be able to report a bad header, a line error and a missing
// message file without one.
const std::array<NumberedText, 3>& BuiltInTexts() {
  static const std::array<NumberedText, 3> texts = {{
      {kTextBadHeader, "Bad option file header."},
      {kTextLineError, "%s\r\nLine %d:%s"},
      {kTextFileNotFound, "Can't find text file."},
  }};
  return texts;
}

// A character sequence of the file and what it becomes in the text.
struct MarkConversion {
  std::string_view written;
  std::string_view stored;
};

// "^" orders a static text to centre its line; two backslashes break it.
constexpr MarkConversion kMarkConversions[] = {
    {"^", "\x03"},
    {"\\\\", "\r\n"},
};

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// The texts a complete message file may not leave empty, as ranges of
// numbers: the buttons, and the menu bar, its menus and the status line.
struct TextRange {
  int first;
  int last;
};
constexpr TextRange kRequiredTexts[] = {
    {kTextYes, kTextCancel},
    {kTextMenuFile, kTextStatusPrint},
};

// A line of a text file holds no control character but a tab.
bool IsTextLine(std::string_view line) {
  return std::none_of(line.begin(), line.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && c != '\t') || byte == 0x7F;
  });
}

bool HasRequiredTexts(const TextTable& table) {
  for (const TextRange& range : kRequiredTexts)
    for (int n = range.first; n <= range.last; ++n)
      if (table.texts[static_cast<std::size_t>(n)].empty()) return false;
  return true;
}


// Everything the module keeps for the whole run.
struct MessageTextState {
  std::string banner{kBanner};
  std::unique_ptr<TextTable> loaded;
  std::function<std::string(const std::string&)> expandName;
  std::function<void()> fileLoaded;
};

MessageTextState& State() {
  static MessageTextState state;
  return state;
}

const std::string* FindBuiltIn(int number) {
  for (const NumberedText& builtIn : BuiltInTexts()) {
    if (builtIn.number == number) return &builtIn.text;
  }
  return nullptr;
}

// An editor that saves UTF-8 may put a byte-order mark in front of text 0;
// it is no part of the text.
void SkipByteOrderMark(std::istream& in) {
  char head[kUtf8ByteOrderMark.size()];
  in.read(head, sizeof head);
  if (in.gcount() == static_cast<std::streamsize>(sizeof head) &&
      std::string_view(head, sizeof head) == kUtf8ByteOrderMark) {
    return;
  }
  in.clear();
  in.seekg(0);
}

// Reads one line up to LF, which is consumed; a CR before the line end is
// dropped, so CR LF and LF alone both end a line. Characters beyond what a
// text can hold are skipped without being stored. The bytes are taken from
// the stream's buffer directly: a checked read per character was a tenth
// of the shell's start.
std::string ReadFileLine(std::istream& in) {
  using Traits = std::istream::traits_type;
  std::string line;
  std::streambuf* buffer = in.rdbuf();
  for (;;) {
    const Traits::int_type c = buffer->sbumpc();
    if (Traits::eq_int_type(c, Traits::eof())) {
      in.setstate(std::ios::eofbit);
      break;
    }
    if (Traits::to_char_type(c) == '\n') break;
    // One character more than a text holds leaves room for the CR.
    if (line.size() <= kMaxTextLength) line.push_back(Traits::to_char_type(c));
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

// Cuts a line to the length of a text without splitting a UTF-8 character.
std::string CutToTextLength(std::string line) {
  if (line.size() <= kMaxTextLength) return line;
  std::size_t cut = kMaxTextLength;
  while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
  line.resize(cut);
  return line;
}

std::string ConvertMarks(const std::string& line) {
  std::string text;
  text.reserve(line.size());
  std::string_view rest = line;
  while (!rest.empty()) {
    bool converted = false;
    for (const MarkConversion& mark : kMarkConversions) {
      if (rest.starts_with(mark.written)) {
        text += mark.stored;
        rest.remove_prefix(mark.written.size());
        converted = true;
        break;
      }
    }
    if (!converted) {
      text += rest.front();
      rest.remove_prefix(1);
    }
  }
  return text;
}

// A file that leaves a built-in text empty keeps the built-in one, so that
// configuration errors can still be reported with a short or damaged file.
void KeepBuiltInsForEmptyTexts(TextTable& table) {
  for (const NumberedText& builtIn : BuiltInTexts()) {
    std::string& text = table.texts[builtIn.number];
    if (text.empty()) text = builtIn.text;
  }
}

// A parsed placeholder of a format: flags, width and conversion letter.
struct Placeholder {
  bool leftAligned = false;
  bool zeroPadded = false;
  std::size_t width = 0;
  char conversion = 0;  // 0 when the format ends inside the placeholder
  std::size_t end = 0;  // index of the conversion letter, or the format's size
};

Placeholder ParsePlaceholder(const std::string& format, std::size_t pos) {
  Placeholder placeholder;
  for (; pos < format.size(); ++pos) {
    if (format[pos] == '-') {
      placeholder.leftAligned = true;
    } else if (format[pos] == '0') {
      placeholder.zeroPadded = true;
    } else {
      break;
    }
  }
  for (; pos < format.size() && format[pos] >= '0' && format[pos] <= '9'; ++pos) {
    // No output line is wider than a text; a larger width is a typing error.
    placeholder.width = std::min(placeholder.width * 10 + (format[pos] - '0'), kMaxTextLength);
  }
  placeholder.end = pos;
  if (pos < format.size()) placeholder.conversion = format[pos];
  return placeholder;
}

// The number of characters of a UTF-8 text, as the screen shows them.
std::size_t ShownLength(const std::string& text) {
  std::size_t length = 0;
  for (char c : text) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++length;
  }
  return length;
}

std::string ArgumentText(const MessageArg* arg) {
  if (arg == nullptr) return std::string();
  return arg->isNumber ? std::to_string(arg->number) : arg->text;
}

std::string Pad(std::string value, const Placeholder& placeholder, bool isNumber) {
  std::size_t shown = ShownLength(value);
  if (shown >= placeholder.width) return value;
  std::size_t fill = placeholder.width - shown;
  if (placeholder.leftAligned) return value + std::string(fill, ' ');
  if (placeholder.zeroPadded && isNumber) {
    std::size_t signLength = !value.empty() && value[0] == '-' ? 1 : 0;
    return value.insert(signLength, fill, '0');
  }
  return std::string(fill, ' ') + value;
}

}  // namespace

const std::string* TextAddress(int number) {
  MessageTextState& state = State();
  if (number == kBannerText) return &state.banner;
  if (number < 0 || number > kLastText) return nullptr;
  if (state.loaded) return &state.loaded->texts[number];
  return FindBuiltIn(number);
}

std::string GetText(int number) {
  const std::string* text = TextAddress(number);
  return text ? *text : std::string();
}

int LoadTextFile(const std::string& name, TextFileDemand demand) {
  MessageTextState& state = State();
  const std::string path = state.expandName ? state.expandName(name) : name;
  // Only a plain file: a directory or a device would read as no texts or
  // as an endless line.
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return kTextFileNotFound;
  std::ifstream in(path, std::ios::binary);
  if (!in) return kTextFileNotFound;

  std::unique_ptr<TextTable> table(new (std::nothrow) TextTable);
  if (!table) return kTextFileNoMemory;

  // Only the first kTextCount lines are texts, so a file of any size is read in
  // bounded memory; texts after the last line stay empty.
  SkipByteOrderMark(in);
  std::size_t lines = 0;  // lines read, up to one for each text
  bool textOnly = true;
  for (std::string& text : table->texts) {
    if (in.peek() == std::ifstream::traits_type::eof()) break;
    const std::string line = CutToTextLength(ReadFileLine(in));
    textOnly = textOnly && IsTextLine(line);
    text = ConvertMarks(line);
    ++lines;
  }
  if (in.bad()) return kTextFileNotFound;
  // A file of an earlier version may lack the newest texts, which then
  // stay empty; one that is not text or lacks the words to choose from
  // is no message file.
  if (demand == TextFileDemand::kComplete && (lines == 0 || !textOnly || !HasRequiredTexts(*table)))
    return kTextIncompleteTextFile;

  KeepBuiltInsForEmptyTexts(*table);
  state.loaded = std::move(table);
  if (state.fileLoaded) state.fileLoaded();
  return 0;
}

void UnloadTextFile() { State().loaded.reset(); }

std::string FormatString(const std::string& format, const std::vector<MessageArg>& args) {
  std::string out;
  std::size_t nextArg = 0;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') {
      out += format[i];
      continue;
    }
    Placeholder placeholder = ParsePlaceholder(format, i + 1);
    switch (placeholder.conversion) {
      case '%':
        out += '%';
        break;
      case 's':
      case 'd': {
        const MessageArg* arg = nextArg < args.size() ? &args[nextArg++] : nullptr;
        out += Pad(ArgumentText(arg), placeholder, arg != nullptr && arg->isNumber);
        break;
      }
      default:
        out.append(format, i, placeholder.end - i + 1);
        break;
    }
    i = placeholder.end;
  }
  return out;
}

std::string FormatText(int number, const std::vector<MessageArg>& args) {
  return FormatString(GetText(number), args);
}

void SetTextFileNameExpander(std::function<std::string(const std::string&)> expander) {
  State().expandName = std::move(expander);
}

void SetTextFileLoadedHook(std::function<void()> hook) { State().fileLoaded = std::move(hook); }

}  // namespace config
