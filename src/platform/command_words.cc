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

// How a POSIX shell would read the user's text at its current end.
enum class ShellQuoting { none, single, doubled };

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

ShellCommand BuildShellCommand(const std::vector<CommandSegment>& segments) {
  // How a reference to parameter n is written inside each kind of quoting.
  static constexpr const char* kReferenceBefore[] = {"\"${", "'\"${", "${"};
  static constexpr const char* kReferenceAfter[] = {"}\"", "}\"'", "}"};
  ShellCommand command;
  ShellQuoting quoting = ShellQuoting::none;
  bool escaped = false;
  for (const CommandSegment& segment : segments) {
    if (segment.literal) {
      if (segment.text.empty()) continue;
      if (escaped) command.line.pop_back();
      escaped = false;
      command.values.push_back(segment.text);
      int kind = static_cast<int>(quoting);
      command.line += kReferenceBefore[kind] + std::to_string(command.values.size()) + kReferenceAfter[kind];
      continue;
    }
    for (char c : segment.text) {
      command.line += c;
      if (escaped) {
        escaped = false;
      } else if (quoting == ShellQuoting::single) {
        if (c == '\'') quoting = ShellQuoting::none;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        quoting = quoting == ShellQuoting::doubled ? ShellQuoting::none : ShellQuoting::doubled;
      } else if (c == '\'' && quoting == ShellQuoting::none) {
        quoting = ShellQuoting::single;
      }
    }
  }
  return command;
}

std::string_view TrimBlanks(std::string_view text) {
  std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  std::size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

}  // namespace platform
