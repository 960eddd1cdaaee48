#include "platform/command_words.h"

namespace platform {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsQuote(char c) { return c == '"' || c == '\''; }

// The word being collected while a command tail is split.
struct WordSplitter {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  char openQuote = 0;

  void userCharacter(char c) {
    if (openQuote != 0) {
      if (c == openQuote) {
        openQuote = 0;
      } else {
        word += c;
      }
    } else if (IsBlank(c)) {
      finishWord();
    } else if (IsQuote(c)) {
      openQuote = c;
      inWord = true;
    } else {
      word += c;
      inWord = true;
    }
  }

  void literalText(std::string_view text) {
    if (text.empty()) return;
    word += text;
    inWord = true;
  }

  void finishWord() {
    if (inWord) words.push_back(std::move(word));
    word.clear();
    inWord = false;
  }
};

// How a POSIX shell would read the user's text at its current end: the
// quoting open in the innermost command substitution. A "$'" string is
// taken as the shells that know it read it (backslash escapes inside).
enum class ShellQuoting { kNone, kSingle, kDoubled, kDollarSingle };

// Follows the user's text character by character as the shell nests it:
// "$(" and a backquote start a command substitution in which quoting starts
// afresh, and its end returns to the quoting around it.
class ShellQuoteTracker {
 public:
  ShellQuoting quoting() const { return levels_.back().quoting; }
  // The last character was a backslash that escapes the next one.
  bool escaped() const { return escaped_; }
  // The last character was a "$" that would take what follows as a
  // parameter name or expansion.
  bool afterDollar() const { return dollar_; }
  // Something complete (a quoted reference) was written after the text.
  void valueWritten() {
    escaped_ = false;
    dollar_ = false;
  }

  void add(char c) {
    bool afterDollar = dollar_;
    dollar_ = false;
    if (escaped_) {
      escaped_ = false;
      return;
    }
    Level& level = levels_.back();
    if (c == '`' && level.nesting == Nesting::kBackquote) {
      levels_.pop_back();  // the first unescaped backquote ends it
      return;
    }
    switch (level.quoting) {
      case ShellQuoting::kSingle:
        if (c == '\'') level.quoting = ShellQuoting::kNone;
        return;
      case ShellQuoting::kDollarSingle:
        if (c == '\\') escaped_ = true;
        else if (c == '\'') level.quoting = ShellQuoting::kNone;
        return;
      case ShellQuoting::kDoubled:
        if (c == '"') level.quoting = ShellQuoting::kNone;
        else addUnquotedOrDoubled(c, afterDollar);
        return;
      case ShellQuoting::kNone:
        if (c == '"') level.quoting = ShellQuoting::kDoubled;
        else if (c == '\'') level.quoting = afterDollar ? ShellQuoting::kDollarSingle : ShellQuoting::kSingle;
        else if (c == ')' && level.nesting == Nesting::kDollarParen) closeParen();
        else if (c == '(' && !afterDollar && level.nesting == Nesting::kDollarParen) ++level.openParens;
        else addUnquotedOrDoubled(c, afterDollar);
        return;
    }
  }

 private:
  enum class Nesting { kTop, kDollarParen, kBackquote };
  struct Level {
    Nesting nesting;
    ShellQuoting quoting = ShellQuoting::kNone;
    int openParens = 0;  // parentheses of the user's own inside "$(...)"
  };

  // What starts an escape, an expansion or a substitution alike outside
  // quotes and inside double quotes.
  void addUnquotedOrDoubled(char c, bool afterDollar) {
    if (c == '\\') escaped_ = true;
    else if (c == '$') dollar_ = true;
    else if (c == '(' && afterDollar) levels_.push_back(Level{Nesting::kDollarParen, ShellQuoting::kNone, 0});
    else if (c == '`') levels_.push_back(Level{Nesting::kBackquote, ShellQuoting::kNone, 0});
  }

  void closeParen() {
    Level& level = levels_.back();
    if (level.openParens > 0) {
      --level.openParens;
    } else {
      levels_.pop_back();
    }
  }

  std::vector<Level> levels_{Level{Nesting::kTop, ShellQuoting::kNone, 0}};
  bool escaped_ = false;
  bool dollar_ = false;
};

}  // namespace

std::vector<std::string> SplitCommandWords(const std::vector<CommandSegment>& segments) {
  WordSplitter splitter;
  for (const CommandSegment& segment : segments) {
    if (segment.literal) {
      splitter.literalText(segment.text);
      continue;
    }
    for (char c : segment.text) splitter.userCharacter(c);
  }
  splitter.finishWord();
  return splitter.words;
}

std::vector<std::string> SplitCommandWords(std::string_view text) {
  return SplitCommandWords({CommandSegment{std::string(text), false}});
}

std::string JoinCommandWords(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) {
    if (!text.empty()) text += ' ';
    bool plain = !word.empty() && word.find_first_of(" \t\"'") == std::string::npos;
    if (plain) {
      text += word;
      continue;
    }
    text += '\'';
    for (char c : word) text += c == '\'' ? std::string("'\"'\"'") : std::string(1, c);
    text += '\'';
  }
  return text;
}

std::string QuoteForShell(std::string_view value) {
  std::string quoted = "'";
  for (char c : value) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  quoted += '\'';
  return quoted;
}

namespace {

// Writes a command line for the interpreter, every value a reference to a
// positional parameter of its own.
class ShellCommandWriter {
 public:
  void addUserText(std::string_view text) {
    for (char c : text) {
      command_.line += c;
      tracker_.add(c);
    }
  }

  void addValue(const std::string& value) {
    // How a reference to parameter n is written inside each kind of quoting.
    static constexpr const char* kReferenceBefore[] = {"\"${", "'\"${", "${", "'\"${"};
    static constexpr const char* kReferenceAfter[] = {"}\"", "}\"'", "}", "}\"$'"};
    if (tracker_.afterDollar()) {
      // The user's "$" stays a "$" and does not take the reference as its
      // name ("$${1}" would be the process id).
      command_.line.pop_back();
      command_.line += tracker_.quoting() == ShellQuoting::kDoubled ? "$\"\"" : "'$'";
    }
    dropEscape();
    command_.values.push_back(value);
    int kind = static_cast<int>(tracker_.quoting());
    command_.line += kReferenceBefore[kind] + std::to_string(command_.values.size()) + kReferenceAfter[kind];
  }

  // Words the user typed: each word a value, blanks between them blanks.
  void addTypedText(const std::string& text) {
    if (text.empty()) return;
    if (tracker_.quoting() != ShellQuoting::kNone) {
      addValue(text);
      return;
    }
    WordSplitter splitter;
    for (char c : text) splitter.userCharacter(c);
    bool trailingBlank = splitter.openQuote == 0 && IsBlank(text.back());
    splitter.finishWord();
    if (IsBlank(text.front())) addBlank();
    for (std::size_t i = 0; i < splitter.words.size(); ++i) {
      if (i > 0) addBlank();
      addValue(splitter.words[i]);
    }
    if (trailingBlank && !splitter.words.empty()) addBlank();
  }

  ShellCommand take() { return std::move(command_); }

 private:
  // A backslash of the user's directly before what is written now would
  // escape it; it is dropped.
  void dropEscape() {
    if (tracker_.escaped()) command_.line.pop_back();
    tracker_.valueWritten();
  }

  void addBlank() {
    dropEscape();
    addUserText(" ");
  }

  ShellCommand command_;
  ShellQuoteTracker tracker_;
};

}  // namespace

ShellCommand BuildShellCommand(const std::vector<CommandSegment>& segments) {
  ShellCommandWriter writer;
  for (const CommandSegment& segment : segments) {
    if (segment.literal) {
      if (!segment.text.empty()) writer.addValue(segment.text);
    } else if (segment.typed) {
      writer.addTypedText(segment.text);
    } else {
      writer.addUserText(segment.text);
    }
  }
  return writer.take();
}

std::string_view TrimBlanks(std::string_view text) {
  std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  std::size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

}  // namespace platform
