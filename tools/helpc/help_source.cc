#include "tools/helpc/help_source.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace helpc {

namespace {

constexpr std::string_view kTopicCommand = ".topic";
constexpr std::string_view kExampleCommand = ".example";
constexpr std::string_view kEndCommand = ".end";
// A running line that begins with this is an item of a bulleted list.
constexpr std::string_view kBulletStart = "- ";
constexpr char kComment = ';';
constexpr char kLineEnd = '\r';
constexpr std::size_t kMaxRefLength = 255;
constexpr unsigned kHighestNumber = 65534;  // the index holds numbers below its 16-bit count

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimRight(std::string_view s) {
  while (!s.empty() && (IsBlank(s.back()) || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

std::string_view Trim(std::string_view s) {
  s = TrimRight(s);
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  return s;
}

// The command must end the line or be followed by a blank, so ".topics" is ordinary text. It must
// also start in the first column, as the line is not trimmed on the left.
bool IsCommand(std::string_view line, std::string_view command) {
  return line.starts_with(command) && (line.size() == command.size() || IsBlank(line[command.size()]));
}

bool AllDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Tabs to blanks up to the next tab stop; a UTF-8 character is one column.
std::string ExpandTabs(std::string_view line) {
  // With stops every 8 columns, "ab\tc" gets six blanks and puts c in column 8, counted from 0. A
  // tab that already stands on a stop still adds eight, because the loop adds before it tests.
  std::string out;
  std::size_t column = 0;
  for (char c : line) {
    if (c == '\t') {
      do out += ' ';
      while (++column % kTabWidth != 0);
      continue;
    }
    out += c;
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++column;
  }
  return out;
}

std::string TabsToBlanks(std::string_view line) {
  std::string out(line);
  std::replace(out.begin(), out.end(), '\t', ' ');
  return out;
}

// Collects the paragraphs of one topic from its lines. Blank lines are
// held back until text follows, so that a topic neither starts nor ends
// with empty lines.
class TopicBuilder {
 public:
  explicit TopicBuilder(SourceTopic& topic) : topic_(topic) {}

  void blankLine() {
    if (!topic_.paragraphs.empty()) ++pendingBlanks_;
  }

  void fixedLine(const MarkedLine& line, int number) {
    flushBlanks(number);
    SourceParagraph& p = paragraph(false, number);
    append(p, line);
    p.text += kLineEnd;
  }

  void runningLine(const MarkedLine& line, int number) {
    flushBlanks(number);
    SourceParagraph& p = paragraph(true, number);
    if (!p.text.empty()) p.text += ' ';
    append(p, line);
  }

  // A running paragraph ends at a blank line or a command; fixed lines
  // and blank lines after them go on in one paragraph.
  void endRunningParagraph() {
    if (open_ && topic_.paragraphs.back().wrap) open_ = false;
  }

 private:
  // The open paragraph of this kind, or a new one.
  SourceParagraph& paragraph(bool wrap, int number) {
    // back() is reached only while open_ is set, which means there is a paragraph. A change of
    // kind starts a new one even if the last was not ended.
    if (!open_ || topic_.paragraphs.back().wrap != wrap)
      topic_.paragraphs.push_back(SourceParagraph{number, wrap, {}, {}});
    open_ = true;
    return topic_.paragraphs.back();
  }

  void flushBlanks(int number) {
    if (pendingBlanks_ == 0) return;
    // Held-back blank lines become fixed text, one CR each. Two running lines "one" and "two" with
    // a blank line between them thus give three paragraphs: "one", a fixed "\r", and "two".
    SourceParagraph& p = paragraph(false, number);
    p.text.append(pendingBlanks_, kLineEnd);
    pendingBlanks_ = 0;
  }

  static void append(SourceParagraph& p, const MarkedLine& line) {
    for (SourceRef ref : line.refs) {
      // The reference was placed within its own line, so it moves by the text already in the
      // paragraph. This has to happen before the line's text is added.
      ref.offset += p.text.size();
      p.refs.push_back(std::move(ref));
    }
    p.text += line.text;
  }

  SourceTopic& topic_;
  bool open_ = false;
  std::size_t pendingBlanks_ = 0;
};

// The name and number of a ".topic" line: "NAME", "NAME=NUMBER" or
// "=NUMBER".
bool ParseLabel(std::string_view rest, int line, TopicLabel& label, std::string& problem) {
  rest = Trim(rest);
  label = TopicLabel{std::string(rest), std::nullopt, line};
  const std::size_t equals = rest.rfind('=');
  // Only digits after the last '=' count as a number: "a=b=12" is the name "a=b" with number 12,
  // while "a=b" stays a name as a whole.
  if (equals != std::string_view::npos && AllDigits(Trim(rest.substr(equals + 1)))) {
    const std::string_view digits = Trim(rest.substr(equals + 1));
    // More than five digits are not converted, which keeps stoul from overflowing; a value just
    // above the limit makes the range check refuse them.
    unsigned long value = digits.size() > 5 ? kHighestNumber + 1ul : std::stoul(std::string(digits));
    if (value == 0 || value > kHighestNumber) {
      problem = "a topic number must lie between 1 and " + std::to_string(kHighestNumber);
      return false;
    }
    label.number = static_cast<unsigned>(value);
    label.name = std::string(Trim(rest.substr(0, equals)));
  }
  if (label.name.empty() && !label.number) {
    problem = "a .topic line names no topic";
    return false;
  }
  return true;
}

}  // namespace

MarkedLine ParseMarkup(std::string_view line) {
  MarkedLine out;
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    // Doubled braces are tested first, or "{{" would open a reference.
    if ((c == '{' || c == '}') && i + 1 < line.size() && line[i + 1] == c) {
      out.text += c;
      i += 2;
      continue;
    }
    if (c == '}') {
      out.problem = "a '}' outside a cross reference (write '}}' for a brace)";
      return out;
    }
    if (c != '{') {
      out.text += c;
      ++i;
      continue;
    }
    // A cross reference: shown text, then the target after the first '|'.
    std::string shown, target;
    std::string* into = &shown;
    bool hasTarget = false, closed = false;
    // The closing '}' sets closed, and the loop's ++i still steps past it, so the outer loop goes
    // on with the next character.
    for (++i; i < line.size() && !closed; ++i) {
      const char r = line[i];
      // Both the backslash and the character after it are kept, which stops a '}' or '|' from
      // acting as a mark: "{a\}b}" shows "a\}b". A backslash at the end of the line counts as a
      // plain character.
      if (r == '\\' && i + 1 < line.size()) {
        *into += r;
        *into += line[++i];
      } else if (r == '|' && !hasTarget) {
        hasTarget = true;
        into = &target;
      } else if (r == '}') {
        closed = true;
      } else {
        *into += r;
      }
    }
    if (!closed) out.problem = "a cross reference does not end on its line";
    else if (shown.empty()) out.problem = "a cross reference shows no text";
    else if (shown.size() > kMaxRefLength) out.problem = "a cross reference is longer than 255 characters";
    else if (hasTarget && Trim(target).empty()) out.problem = "a cross reference names no target after '|'";
    if (!out.problem.empty()) return out;
    // The offset is taken before the shown text is added. "see {Files|file menu}" gives the text
    // "see Files" and a reference at 4 of length 5 to "file menu". The line number 0 is filled in
    // by ParseHelpSource.
    out.refs.push_back(SourceRef{out.text.size(), shown.size(), hasTarget ? std::string(Trim(target)) : shown, 0});
    out.text += shown;
  }
  return out;
}

std::vector<SourceTopic> ParseHelpSource(const SourceFile& source, std::vector<SourceError>& errors) {
  std::vector<SourceTopic> topics;
  std::optional<TopicBuilder> builder;
  bool labelsOpen = false;  // the last line was a .topic line
  int exampleStart = 0;     // the line of an open .example, or 0
  auto error = [&](int line, std::string message) { errors.push_back(SourceError{source.name, line, std::move(message)}); };

  std::string_view text(source.text);
  int number = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view raw = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++number;
    const std::string_view line = TrimRight(raw);

    if (exampleStart != 0) {
      if (Trim(line) == kEndCommand) {
        exampleStart = 0;
      } else if (line.empty()) {
        builder->blankLine();
      } else {
        builder->fixedLine(MarkedLine{ExpandTabs(line), {}, {}}, number);
      }
      continue;
    }
    if (!line.empty() && line.front() == kComment) continue;

    if (IsCommand(line, kTopicCommand)) {
      TopicLabel label;
      std::string problem;
      if (!ParseLabel(line.substr(kTopicCommand.size()), number, label, problem)) {
        error(number, problem);
        continue;
      }
      if (!labelsOpen) {
        topics.push_back(SourceTopic{source.name, number, {}, {}});
        builder.emplace(topics.back());
      }
      topics.back().labels.push_back(std::move(label));
      labelsOpen = true;
      continue;
    }
    labelsOpen = false;

    if (!builder) {
      if (!line.empty()) error(number, "text before the first .topic line");
      continue;
    }
    if (IsCommand(line, kExampleCommand)) {
      builder->endRunningParagraph();
      exampleStart = number;
      continue;
    }
    if (IsCommand(line, kEndCommand)) {
      error(number, ".end without .example");
      continue;
    }
    if (line.empty()) {
      builder->endRunningParagraph();
      builder->blankLine();
      continue;
    }
    const bool fixed = IsBlank(line.front());
    MarkedLine marked = ParseMarkup(fixed ? ExpandTabs(line) : TabsToBlanks(line));
    if (!marked.problem.empty()) {
      error(number, marked.problem);
      continue;
    }
    for (SourceRef& ref : marked.refs) ref.line = number;
    if (fixed) {
      builder->fixedLine(marked, number);
      continue;
    }
    // Each item of a bulleted list is a paragraph of its own, so that the
    // items stand on lines of their own.
    if (line.starts_with(kBulletStart)) builder->endRunningParagraph();
    builder->runningLine(marked, number);
  }
  if (exampleStart != 0) error(exampleStart, ".example without .end");
  return topics;
}

}  // namespace helpc
