// Laying a topic out into display lines, and where its cross references
// land.
#include "help/help_topic.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace help {
namespace {

// Lays topics out at given widths and checks the display lines, where cross references land on
// them, how a word finds a reference, and which references are accepted for a text. Topics are
// built directly from paragraphs and CrossRef values of topic number, offset and length, without a
// help file. Offsets count from 1 through the text of all paragraphs, lines and references are
// numbered from 1, and columns start at 0. setWidth has to come before lines or places are asked
// for, as it does the layout.
std::vector<std::string> Lines(const HelpTopic& topic) {
  std::vector<std::string> lines;
  for (int k = 1; k <= topic.numLines(); ++k) lines.push_back(topic.getLine(k));
  return lines;
}

HelpParagraph Wrapped(std::string text) { return HelpParagraph{true, std::move(text)}; }
// Shown as stored whatever the width; CR ends a line within the text.
HelpParagraph Fixed(std::string text) { return HelpParagraph{false, std::move(text)}; }

// A line breaks after the last break character whose column is below the width, or, if there is
// none, after the first one beyond it. "one two three four" at width 10 has blanks at columns 3, 7
// and 13, so the first line is "one two ". Columns are screen cells, so a wide character moves the
// next blank by two. Text that ends exactly at the width stays whole, but a line ended by CR does
// not: at width 3 "a b" before a CR is split.
TEST(HelpTopicLayout, LinesAtAWidth) {
  const std::string longLine(300, 'a');
  const struct Case {
    const char* name;
    std::vector<HelpParagraph> paragraphs;
    int width;
    std::vector<std::string> lines;
  } cases[] = {
      {"a paragraph without the wrap bit is shown as stored",
       {Fixed("short line\rline two that is longer than the width\r")}, 10,
       {"short line", "line two that is longer than the width"}},
      {"an unwrapped line goes on after 255 characters", {Fixed(longLine + "\r")}, 80,
       {std::string(255, 'a'), std::string(45, 'a')}},
      {"the break is the last blank below the width", {Wrapped("one two three four")}, 10, {"one two ", "three four"}},
      {"a line as long as the width stays whole", {Wrapped("fits in 10")}, 10, {"fits in 10"}},
      {"a word longer than the width breaks at the first blank after it", {Wrapped("abcdefghijklmno pqr stu")}, 5,
       {"abcdefghijklmno ", "pqr ", "stu"}},
      {"a line without break characters is not broken", {Wrapped("abcdefghijklmnopqrstuvwxyz")}, 5,
       {"abcdefghijklmnopqrstuvwxyz"}},
      {"a hyphen at a break stays on the upper line", {Wrapped("well-known words")}, 8, {"well-", "known ", "words"}},
      {"TAB and LF are break characters", {Wrapped("aaaa\tbbbb\ncccc")}, 6, {"aaaa\t", "bbbb\n", "cccc"}},
      // A line ended by CR is broken once it reaches the width.
      {"CR lines inside a wrapped paragraph", {Wrapped("a b\rc d e f g")}, 3, {"a ", "b", "c ", "d ", "e ", "f g"}},
      {"a line never spans two paragraphs", {Wrapped("first part"), Wrapped("second")}, 40, {"first part", "second"}},
      {"an empty paragraph has no line", {Fixed(""), Fixed("x")}, 40, {"x"}},
      {"an empty line is a line", {Fixed("a\r\rb")}, 40, {"a", "", "b"}},
      {"width 0 breaks at every break character", {Wrapped("a b c")}, 0, {"a ", "b ", "c"}},
      {"wide characters wrap by their cells", {Wrapped("\u6F22 \u5B57 \u6F22 \u5B57")}, 6,
       {"\u6F22 \u5B57 ", "\u6F22 \u5B57"}},
      {"an accented letter takes one cell", {Wrapped("\u00E9 \u00E9 \u00E9 \u00E9")}, 4,
       {"\u00E9 \u00E9 ", "\u00E9 \u00E9"}},
      {"a combining mark takes none", {Wrapped("e\u0301 e\u0301 e\u0301")}, 4, {"e\u0301 e\u0301 ", "e\u0301"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // No references are passed, so only the text decides the layout.
    HelpTopic topic(c.paragraphs, {});
    topic.setWidth(c.width);
    EXPECT_EQ(Lines(topic), c.lines);
  }
}

TEST(HelpTopicLayout, NewWidthLaysTheTopicOutAgain) {
  // The reference covers "five", characters 20 to 23 of the text.
  HelpTopic topic({Wrapped("one two three four five six")}, {CrossRef{9, 20, 4}});
  EXPECT_EQ(topic.numLines(), 0);
  topic.setWidth(10);
  // "three four " does not stay together: its second blank is at column 10, which is not below the
  // width, so the line breaks at column 5.
  EXPECT_EQ(Lines(topic), (std::vector<std::string>{"one two ", "three ", "four five ", "six"}));
  EXPECT_EQ(topic.getCrossRef(1).line, 3);
  topic.setWidth(40);
  EXPECT_EQ(topic.numLines(), 1);
  EXPECT_EQ(topic.getCrossRef(1).line, 1);
  EXPECT_EQ(topic.getCrossRef(1).column, 19);
  // Line numbers outside 1 to numLines give an empty string, which looks the same as an empty
  // line.
  EXPECT_EQ(topic.getLine(0), "");
  EXPECT_EQ(topic.getLine(2), "");
}

TEST(HelpTopicLayout, CrossReferencesOnTheirLines) {
  // "see the " / "file dialog " / "here" at width 12.
  HelpTopic topic({Wrapped("see the file dialog here")},
                  {CrossRef{1, 1, 3}, CrossRef{2, 5, 8}, CrossRef{3, 14, 6}, CrossRef{4, 21, 4}});
  topic.setWidth(12);
  ASSERT_EQ(Lines(topic), (std::vector<std::string>{"see the ", "file dialog ", "here"}));

  const struct Case {
    int ref;
    CrossRefPlace place;
    std::vector<CrossRefRun> runs;
  } cases[] = {
      {1, {0, 1, 3, 1}, {{1, 0, 3}}},
      {2, {4, 1, 8, 2}, {{1, 4, 4}, {2, 0, 4}}},  // "the " and "file": broken by the wrap
      {3, {5, 2, 6, 3}, {{2, 5, 6}}},
      {4, {0, 3, 4, 4}, {{3, 0, 4}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ref);
    const CrossRefPlace place = topic.getCrossRef(c.ref);
    // Compared as lists of numbers in the order column, line, length, topic.
    EXPECT_EQ((std::vector<int>{place.column, place.line, place.length, place.topic}),
              (std::vector<int>{c.place.column, c.place.line, c.place.length, c.place.topic}));
    std::vector<std::vector<int>> runs, expected;
    for (const CrossRefRun& r : topic.crossRefRuns(c.ref)) runs.push_back({r.line, r.column, r.length});
    for (const CrossRefRun& r : c.runs) expected.push_back({r.line, r.column, r.length});
    EXPECT_EQ(runs, expected);
  }

  // The first reference beginning below a line.
  EXPECT_EQ((std::vector<int>{topic.firstRefBelow(0), topic.firstRefBelow(1), topic.firstRefBelow(2),
                              topic.firstRefBelow(3), topic.firstRefBelow(99)}),
            (std::vector<int>{1, 3, 4, 5, 5}));
  // Indexes outside the references answer nothing.
  EXPECT_EQ(topic.getCrossRef(0).line, 0);
  EXPECT_EQ(topic.getCrossRef(5).line, 0);
  EXPECT_TRUE(topic.crossRefRuns(5).empty());
}

TEST(HelpTopicLayout, FindRefByTheTextReferencesShow) {
  // The CR after each line counts as a character: \section fills 1 to 8, the CR is 9, and
  // \sectionmark starts at 10. No width is set, since the search needs no layout.
  HelpTopic topic({Fixed("\\section\r\\sectionmark\r\\subsection\r\\subsubsection\r")},
                  {CrossRef{11, 1, 8}, CrossRef{12, 10, 12}, CrossRef{13, 23, 11}, CrossRef{14, 35, 14}});
  const struct Case {
    const char* word;
    RefMatch match;
  } cases[] = {
      {"\\section", {1, true}},
      {"\\sectionmark", {2, true}},
      {"\\sectionx", {1, false}},   // shares all of \section and of \sectionm... with the first
      {"\\sub", {3, false}},        // equal prefixes: the first in topic order
      {"\\subsub", {4, false}},
      {"\\s", {1, false}},
      {"section", {0, false}},      // no backslash, nothing in common
      {"", {0, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    // Without an exact match the longest common prefix wins. "\subsub" shares 5 characters with
    // \subsection and 7 with \subsubsection, so it finds the fourth. Index 0 means nothing was
    // shared.
    const RefMatch m = topic.findRef(c.word);
    EXPECT_EQ(m.index, c.match.index);
    EXPECT_EQ(m.exact, c.match.exact);
  }
}

TEST(HelpTopicLayout, ReferencesMustFitTheText) {
  // Ten characters in all, with no gap counted between the paragraphs, so offset 4 with length 4
  // covers "lo" and "Wo".
  const std::vector<HelpParagraph> text{Fixed("Hello"), Wrapped("World")};
  const struct Case {
    const char* name;
    std::vector<CrossRef> refs;
    bool fits;
  } cases[] = {
      {"none", {}, true},
      {"over both paragraphs", {{1, 4, 4}}, true},
      {"to the last character", {{1, 10, 1}}, true},
      {"two at one place", {{1, 3, 1}, {2, 3, 2}}, true},
      {"offset 0", {{1, 0, 1}}, false},
      {"beyond the text", {{1, 11, 0}}, false},
      {"running past the text", {{1, 8, 4}}, false},
      {"out of order", {{1, 5, 1}, {1, 2, 1}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The last character covered is offset + length - 1 and may be at most 10: 10 with length 1
    // fits, 8 with length 4 would reach 11. Offset 11 fails even with length 0. Offsets may repeat
    // but not fall.
    EXPECT_EQ(CrossRefsFitText(text, c.refs), c.fits);
  }
}

}  // namespace
}  // namespace help
