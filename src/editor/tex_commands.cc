#include "editor/tex_commands.h"

namespace editor {

namespace {

// The longest argument kept: a heading or a list of names, never a
// whole chapter that lost its closing brace.
constexpr std::size_t kMaxArgumentLength = 400;

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '@'; }
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// A cursor over the text that counts lines and skips comments.
class TextCursor {
 public:
  explicit TextCursor(std::string_view text) : text_(text) {}
  bool atEnd() const { return pos_ >= text_.size(); }
  char peek() const { return atEnd() ? '\0' : text_[pos_]; }
  std::size_t pos() const { return pos_; }
  int line() const { return line_; }
  std::string_view slice(std::size_t from) const { return text_.substr(from, pos_ - from); }

  // Steps one character on; a comment is passed over to its line end.
  void step() {
    if (atEnd()) return;
    if (text_[pos_] == '%') {
      while (!atEnd() && text_[pos_] != '\n') ++pos_;
      return;
    }
    if (text_[pos_] == '\n') ++line_;
    ++pos_;
  }
  // Steps one character on, a '%' too (an escaped one).
  void stepRaw() {
    if (atEnd()) return;
    if (text_[pos_] == '\n') ++line_;
    ++pos_;
  }
  void skipBlanks() {
    while (!atEnd() && (IsBlank(peek()) || peek() == '%')) step();
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
  int line_ = 1;
};

// Reads a group that starts at open and ends at its matching close; the
// content with blanks folded, cut at kMaxArgumentLength.
std::string ReadGroup(TextCursor& cursor, char open, char close) {
  std::string content;
  int depth = 0;
  bool blank = false;
  while (!cursor.atEnd()) {
    char c = cursor.peek();
    if (c == '%') {
      cursor.step();
      continue;
    }
    cursor.step();
    if (c == '\\' && !cursor.atEnd()) {
      if (blank && content.size() < kMaxArgumentLength) content += ' ';
      if (content.size() < kMaxArgumentLength) content += c, content += cursor.peek();
      cursor.stepRaw();
      blank = false;
      continue;
    }
    if (c == open && depth++ == 0) continue;
    if (c == close && --depth == 0) break;
    if (IsBlank(c)) {
      blank = !content.empty();
      continue;
    }
    if (content.size() < kMaxArgumentLength) {
      if (blank) content += ' ';
      content += c;
    }
    blank = false;
  }
  return content;
}

}  // namespace

void ForEachTeXCommand(std::string_view text, const std::function<bool(std::string_view)>& wanted,
                       const std::function<void(const TeXCommand&)>& visit) {
  TextCursor cursor(text);
  while (!cursor.atEnd()) {
    if (cursor.peek() != '\\') {
      cursor.step();
      continue;
    }
    cursor.step();
    const std::size_t start = cursor.pos();
    while (!cursor.atEnd() && IsLetter(cursor.peek())) cursor.step();
    if (cursor.pos() == start) {
      cursor.stepRaw();  // a control symbol such as \% or \\ .
      continue;
    }
    TeXCommand command;
    command.name = cursor.slice(start);
    command.line = cursor.line();
    if (!wanted(command.name)) continue;
    if (cursor.peek() == '*') cursor.step();
    cursor.skipBlanks();
    if (cursor.peek() == '[') {
      ReadGroup(cursor, '[', ']');
      cursor.skipBlanks();
    }
    if (cursor.peek() == '{') {
      command.argument = ReadGroup(cursor, '{', '}');
    } else if (command.name == "input") {
      const std::size_t nameStart = cursor.pos();
      while (!cursor.atEnd() && !IsBlank(cursor.peek()) && cursor.peek() != '%' && cursor.peek() != '\\')
        cursor.step();
      command.argument = std::string(cursor.slice(nameStart));
    }
    visit(command);
  }
}

std::vector<std::string> SplitArgumentList(std::string_view argument) {
  std::vector<std::string> items;
  while (!argument.empty()) {
    std::size_t comma = argument.find(',');
    std::string_view item = argument.substr(0, comma);
    while (!item.empty() && IsBlank(item.front())) item.remove_prefix(1);
    while (!item.empty() && IsBlank(item.back())) item.remove_suffix(1);
    if (!item.empty()) items.emplace_back(item);
    if (comma == std::string_view::npos) break;
    argument.remove_prefix(comma + 1);
  }
  return items;
}

}  // namespace editor
