// The help compiler: the source format, its errors, and the numbers and
// references of the help file it writes.
#include "tools/helpc/help_compiler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "help_test_support.h"

namespace helpc {
namespace {

// Feeds help source text through three stages and checks each result: ParseMarkup turns one line
// into shown text and references, ParseHelpSource groups lines into topics and paragraphs, and
// CompileHelp joins several sources into the bytes of a help file, which the tests read back
// through HelpFile. The parser's structures are copied into small comparable ones, Ref and
// Paragraph, so that whole lists can be compared at once. Errors come back as data beside the
// result, so a test has to look at both.
struct Ref {
  std::size_t offset, length;
  std::string target;
  friend bool operator==(const Ref&, const Ref&) = default;
};

// Keeps just offset, length and target, in the order of the source, so expected lists can be
// written as plain braces.
std::vector<Ref> RefsOf(const std::vector<SourceRef>& refs) {
  std::vector<Ref> out;
  for (const SourceRef& r : refs) out.push_back({r.offset, r.length, r.target});
  return out;
}

TEST(HelpMarkup, TextAndReferences) {
  const struct Case {
    const char* line;
    std::string text;
    // Offsets count from 0 in the shown text, after the markup is gone. In "{the editor|Editor
    // window} and {\section}" the first reference covers 10 characters, " and " takes 5 more, and
    // the second starts at 15. Without a '|' the shown text is also the target.
    std::vector<Ref> refs;
  } cases[] = {
      {"plain text", "plain text", {}},
      {"see {Tools} now", "see Tools now", {{4, 5, "Tools"}}},
      {"{the editor|Editor window} and {\\section}", "the editor and \\section",
       {{0, 10, "Editor window"}, {15, 8, "\\section"}}},
      {"a number {target| 121 }", "a number target", {{9, 6, "121"}}},
      {"\\textbf{{bold}}", "\\textbf{bold}", {}},
      {"control symbols {\\{} {\\}} {\\|} {\\\\}", "control symbols \\{ \\} \\| \\\\",
       {{16, 2, "\\{"}, {19, 2, "\\}"}, {22, 2, "\\|"}, {25, 2, "\\\\"}}},
      {"{a|b|c}", "a", {{0, 1, "b|c"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // A doubled brace gives one literal brace, and a backslash inside a reference takes the next
    // character with it, so "{\{}" shows "\{". Only the first '|' separates text from target:
    // "{a|b|c}" shows "a" and leads to "b|c".
    const MarkedLine m = ParseMarkup(c.line);
    EXPECT_EQ(m.problem, "");
    EXPECT_EQ(m.text, c.text);
    EXPECT_EQ(RefsOf(m.refs), c.refs);
  }
}

// In the row "{\}" the backslash claims the brace, so the reference is still open when the line
// ends.
TEST(HelpMarkup, Problems) {
  const struct Case {
    const char* line;
    const char* problem;
  } cases[] = {
      {"open {reference", "a cross reference does not end on its line"},
      {"a brace } alone", "a '}' outside a cross reference (write '}}' for a brace)"},
      {"empty {} reference", "a cross reference shows no text"},
      {"{text|} without target", "a cross reference names no target after '|'"},
      {"{\\}", "a cross reference does not end on its line"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(ParseMarkup(c.line).problem, c.problem);
  }
  // 256 characters is the shortest text over the limit of 255.
  EXPECT_EQ(ParseMarkup("{" + std::string(256, 'x') + "}").problem, "a cross reference is longer than 255 characters");
}

// A comparable copy of a SourceParagraph without its references; wrap tells running text from
// fixed lines.
struct Paragraph {
  bool wrap;
  std::string text;
  friend bool operator==(const Paragraph&, const Paragraph&) = default;
};

TEST(HelpSource, TopicsAndParagraphs) {
  // The source mixes CRLF and LF endings, and the expected names and texts hold no trace of the
  // difference. Comments and blank lines before the first topic are allowed, unlike other text
  // there.
  const SourceFile source{"a.txt",
                          "; a comment before the first topic\r\n"
                          "\n"
                          ".topic First=3\r\n"
                          "; a comment between two names\n"
                          ".topic \\first\n"
                          ".topic =4\n"
                          "\n"
                          "Running text on\n"
                          "two lines.   \n"
                          "  a fixed line\twith a tab\n"
                          "\tindented\n"
                          "\n"
                          "\n"
                          "More {text}.\n"
                          ".example\n"
                          "\\begin{itemize} ; {not} markup\n"
                          "\n"
                          ".topic inside an example\n"
                          ".end\n"
                          "\n"
                          ".topic Second\n"
                          "Only\tline.\n"};
  std::vector<SourceError> errors;
  const std::vector<SourceTopic> topics = ParseHelpSource(source, errors);
  EXPECT_TRUE(errors.empty());
  // Stops the test here on a wrong count, since the lines below index into topics.
  ASSERT_EQ(topics.size(), 2u);

  const SourceTopic& first = topics[0];
  // A topic carries the line of its first .topic line, here the third, after a comment and a blank
  // line.
  EXPECT_EQ(first.line, 3);
  // .topic lines that follow each other name the same topic, and the comment between two of them
  // does not part them.
  ASSERT_EQ(first.labels.size(), 3u);
  EXPECT_EQ(first.labels[0].name, "First");
  EXPECT_EQ(first.labels[0].number, 3u);
  EXPECT_EQ(first.labels[1].name, "\\first");
  // A label without "=" has no number at all, which differs from a number of 0; the reverse case,
  // "=4", has a number and an empty name.
  EXPECT_FALSE(first.labels[1].number);
  EXPECT_EQ(first.labels[2].name, "");
  EXPECT_EQ(first.labels[2].number, 4u);
  std::vector<Paragraph> paragraphs;
  for (const SourceParagraph& p : first.paragraphs) paragraphs.push_back({p.wrap, p.text});
  // Running lines are joined by one blank and lose their trailing blanks. Fixed lines each end in
  // CR, and their tabs fill up to the next multiple of 8: "  a fixed line" is 14 characters long,
  // so its tab becomes two blanks. The two blank lines after them stay as two more CRs. Inside
  // .example, semicolons, braces and .topic are plain text, and the blank line after .end adds
  // nothing.
  EXPECT_EQ(paragraphs, (std::vector<Paragraph>{
                            {true, "Running text on two lines."},
                            {false, "  a fixed line  with a tab\r        indented\r\r\r"},
                            {true, "More text."},
                            {false, "\\begin{itemize} ; {not} markup\r\r.topic inside an example\r"},
                        }));
  // The offset counts within its own paragraph, not within the topic: "More " takes 5 characters.
  EXPECT_EQ(RefsOf(first.paragraphs[2].refs), (std::vector<Ref>{{5, 4, "text"}}));

  ASSERT_EQ(topics[1].paragraphs.size(), 1u);
  // In running text a tab becomes a single blank instead of filling up to a column.
  EXPECT_EQ(topics[1].paragraphs[0].text, "Only line.");
}

// The items of a bulleted list are paragraphs of their own; a running line
// that is no item goes on with the one before.
TEST(HelpSource, BulletedItemsStandOnTheirOwnLines) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<Paragraph> paragraphs;
  } cases[] = {
      {"two items", "- one\n- two\n", {{true, "- one"}, {true, "- two"}}},
      {"text before the list", "Intro:\n- one\n- two\n", {{true, "Intro:"}, {true, "- one"}, {true, "- two"}}},
      {"an item over two lines", "- one\ngoes on\n- two\n", {{true, "- one goes on"}, {true, "- two"}}},
      {"a dash without a blank joins", "a\n-b\n", {{true, "a -b"}}},
      {"a fixed line is no item", "a\n - b\n", {{true, "a"}, {false, " - b\r"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<SourceError> errors;
    // The .topic line goes in front because text before a topic would be an error. In the last row
    // the leading blank makes " - b" a fixed line, so it ends in CR and does not count as an item.
    const std::vector<SourceTopic> topics = ParseHelpSource(SourceFile{"a.txt", ".topic T\n" + c.text}, errors);
    EXPECT_TRUE(errors.empty());
    ASSERT_EQ(topics.size(), 1u);
    std::vector<Paragraph> paragraphs;
    for (const SourceParagraph& p : topics[0].paragraphs) paragraphs.push_back({p.wrap, p.text});
    EXPECT_EQ(paragraphs, c.paragraphs);
  }
}

TEST(HelpSource, ErrorsNameTheirLine) {
  const struct Case {
    const char* name;
    const char* source;
    // The line where the fault starts: an .example left open is reported at its own line, 2, not
    // at the end of the source.
    int line;
    const char* message;
  } cases[] = {
      {"text before a topic", "; comment\nstray text\n.topic A\n", 2, "text before the first .topic line"},
      {"no name", ".topic   \n", 1, "a .topic line names no topic"},
      {"number 0", ".topic A=0\n", 1, "a topic number must lie between 1 and 65534"},
      {"number too large", ".topic A=65535\n", 1, "a topic number must lie between 1 and 65534"},
      {".end alone", ".topic A\ntext\n.end\n", 3, ".end without .example"},
      {"example not closed", ".topic A\n.example\ncode\n", 2, ".example without .end"},
      {"markup problem", ".topic A\nfine\n  {open\n", 3, "a cross reference does not end on its line"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<SourceError> errors;
    ParseHelpSource(SourceFile{"s.txt", c.source}, errors);
    // One fault must give exactly one error; the stray text of the first row, for instance, must
    // not spoil the topic after it.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].text(), "s.txt:" + std::to_string(c.line) + ": " + c.message);
  }
}

TEST(HelpCompiler, NumbersAndTargets) {
  // References may point forward and into another source: one.txt uses \cmd and the number 5,
  // which two.txt defines.
  const std::vector<SourceFile> sources{
      {"one.txt", ".topic Numbered=1001\nSee {Plain}, {\\cmd}, {five|5} and {1001|1001}.\n.topic Plain\nPlain.\n"},
      {"two.txt", ".topic \\cmd\nA command.\n.topic Five=5\nFive.\n.topic Later\nLater.\n"},
  };
  const CompileResult result = CompileHelp(sources);
  ASSERT_TRUE(result.errors.empty()) << result.errors[0].text();
  EXPECT_EQ(result.topics, 5);

  // The help file reads from result.bytes, so result has to outlive it.
  std::unique_ptr<help::HelpFile> file = help::testing::HelpFileOver(result.bytes);
  // Topics without a number take the free ones from 1001 up in order.
  ASSERT_EQ(file->index().count(), 1005);
  // 1001 is taken by Numbered, so Plain, \cmd and Later get 1002, 1003 and 1004, while Five keeps
  // its 5. The index runs from 0 to the highest number, hence its count of 1005 for five topics.
  const struct {
    int number;
    const char* text;
  } expected[] = {{1001, "See Plain, \\cmd, five and 1001.\n"}, {1002, "Plain.\n"}, {1003, "A command.\n"},
                  {5, "Five.\n"}, {1004, "Later.\n"}};
  for (const auto& e : expected) {
    SCOPED_TRACE(e.number);
    std::unique_ptr<help::HelpTopic> topic = file->getTopic(e.number);
    // A topic has no lines before it is given a width; 78 is wide enough to keep each of these
    // texts on one line.
    topic->setWidth(78);
    EXPECT_EQ(help::testing::TopicText(*topic), e.text);
  }
  std::unique_ptr<help::HelpTopic> numbered = file->getTopic(1001);
  numbered->setWidth(78);
  std::vector<int> targets;
  // References are counted from 1, in the order of the text. A target made of digits is looked up
  // as a number, so "{five|5}" leads to topic 5 and "{1001|1001}" back to its own topic.
  for (int i = 1; i <= numbered->numRefs(); ++i) targets.push_back(numbered->getCrossRef(i).topic);
  EXPECT_EQ(targets, (std::vector<int>{1002, 1003, 5, 1001}));
}

// When a name or number is used twice, the later place is reported and the earlier one is given in
// brackets.
TEST(HelpCompiler, Errors) {
  const struct Case {
    const char* name;
    std::vector<SourceFile> sources;
    std::vector<std::string> errors;
  } cases[] = {
      {"unknown name", {{"a.txt", ".topic A\nsee {B}\n"}}, {"a.txt:2: no topic is called 'B'"}},
      {"unknown number", {{"a.txt", ".topic A\nsee {B|77}\n"}}, {"a.txt:2: no topic has the number 77"}},
      {"name twice",
       {{"a.txt", ".topic A\nx\n"}, {"b.txt", ".topic A\ny\n"}},
       {"b.txt:1: the topic name 'A' is taken already (a.txt:1)"}},
      {"number twice",
       {{"a.txt", ".topic A=5\nx\n.topic B\n.topic =5\ny\n"}},
       {"a.txt:4: the topic number 5 is taken already (a.txt:1)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CompileResult result = CompileHelp(c.sources);
    std::vector<std::string> errors;
    for (const SourceError& e : result.errors) errors.push_back(e.text());
    EXPECT_EQ(errors, c.errors);
    // One error is enough to leave the output empty, so no partial help file comes out.
    EXPECT_TRUE(result.bytes.empty());
  }
}

TEST(HelpCompiler, ReferenceBeyondTheFirst65535Characters) {
  // Three paragraphs of fixed lines, 101 bytes a line, kept apart by
  // running text: each fits, the topic does not.
  const std::string fixedLine = "  " + std::string(98, 'x') + "\n";
  std::string source = ".topic A\n";
  // The two blocks of 300 lines hold 30300 bytes each and the last 10100, so the reference starts
  // after more than 70000 characters.
  for (int block : {300, 300, 100}) {
    for (int i = 0; i < block; ++i) source += fixedLine;
    source += block == 100 ? "  {A}\n" : "running\n";
  }
  const CompileResult result = CompileHelp(std::vector<SourceFile>{{"a.txt", source}});
  ASSERT_EQ(result.errors.size(), 1u);
  EXPECT_EQ(result.errors[0].text(), "a.txt:704: a cross reference lies beyond the first 65535 characters of its topic");
}

}  // namespace
}  // namespace helpc
