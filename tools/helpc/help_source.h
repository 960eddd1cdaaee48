#pragma once
// The help source: plain text of topics with names and numbers, running
// paragraphs that wrap, fixed lines that do not, and cross references
// written {text} or {text|target}. FORMAT.md describes it for authors.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace helpc {

// One source file: its name (for messages) and its text.
struct SourceFile {
  std::string name;
  std::string text;
};

// A problem in a source, as "file:line: message".
struct SourceError {
  std::string file;
  int line = 0;
  std::string message;
  std::string text() const { return file + ":" + std::to_string(line) + ": " + message; }
};

// A cross reference as written: its place in its paragraph's text and the
// target, a topic name or (all digits) a topic number.
struct SourceRef {
  std::size_t offset = 0;  // 0-based in the paragraph
  std::size_t length = 0;
  std::string target;
  int line = 0;
};

struct SourceParagraph {
  int line = 0;  // where it begins
  bool wrap = false;
  std::string text;  // fixed lines each end with CR; running text has none
  std::vector<SourceRef> refs;
};

// A name or number a topic is known by, from one ".topic" line.
struct TopicLabel {
  std::string name;                  // empty for a number alone
  std::optional<unsigned> number;
  int line = 0;
};

struct SourceTopic {
  std::string file;
  int line = 0;  // of its first ".topic" line
  std::vector<TopicLabel> labels;
  std::vector<SourceParagraph> paragraphs;
};

// Columns of a tab stop in fixed lines.
inline constexpr std::size_t kTabWidth = 8;

// The topics of a source in order; problems are added to errors.
std::vector<SourceTopic> ParseHelpSource(const SourceFile& source, std::vector<SourceError>& errors);

// The text and references of one line of markup: "{{" and "}}" stand for
// braces, "{text}" and "{text|target}" are references, and inside a
// reference a backslash keeps the character after it. A problem is
// returned as its message (empty when there is none).
struct MarkedLine {
  std::string text;
  std::vector<SourceRef> refs;
  std::string problem;
};
MarkedLine ParseMarkup(std::string_view line);

}  // namespace helpc
