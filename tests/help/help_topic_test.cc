// Laying a topic out into display lines, and where its cross references
// land.
#include "help/help_topic.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace help {
namespace {

std::vector<std::string> Lines(const HelpTopic& topic) {
  std::vector<std::string> lines;
  for (int k = 1; k <= topic.NumLines(); ++k) lines.push_back(topic.GetLine(k));
  return lines;
}

HelpParagraph Wrapped(std::string text) { return HelpParagraph{true, std::move(text)}; }
HelpParagraph Fixed(std::string text) { return HelpParagraph{false, std::move(text)}; }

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
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HelpTopic topic(c.paragraphs, {});
    topic.SetWidth(c.width);
    EXPECT_EQ(Lines(topic), c.lines);
  }
}

TEST(HelpTopicLayout, NewWidthLaysTheTopicOutAgain) {
  HelpTopic topic({Wrapped("one two three four five six")}, {CrossRef{9, 20, 4}});
  EXPECT_EQ(topic.NumLines(), 0);
  topic.SetWidth(10);
  EXPECT_EQ(Lines(topic), (std::vector<std::string>{"one two ", "three ", "four five ", "six"}));
  EXPECT_EQ(topic.GetCrossRef(1).Line, 3);
  topic.SetWidth(40);
  EXPECT_EQ(topic.NumLines(), 1);
  EXPECT_EQ(topic.GetCrossRef(1).Line, 1);
  EXPECT_EQ(topic.GetCrossRef(1).Column, 19);
  EXPECT_EQ(topic.GetLine(0), "");
  EXPECT_EQ(topic.GetLine(2), "");
}

TEST(HelpTopicLayout, CrossReferencesOnTheirLines) {
  // "see the " / "file dialog " / "here" at width 12.
  HelpTopic topic({Wrapped("see the file dialog here")},
                  {CrossRef{1, 1, 3}, CrossRef{2, 5, 8}, CrossRef{3, 14, 6}, CrossRef{4, 21, 4}});
  topic.SetWidth(12);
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
    const CrossRefPlace place = topic.GetCrossRef(c.ref);
    EXPECT_EQ((std::vector<int>{place.Column, place.Line, place.Length, place.Topic}),
              (std::vector<int>{c.place.Column, c.place.Line, c.place.Length, c.place.Topic}));
    std::vector<std::vector<int>> runs, expected;
    for (const CrossRefRun& r : topic.CrossRefRuns(c.ref)) runs.push_back({r.Line, r.Column, r.Length});
    for (const CrossRefRun& r : c.runs) expected.push_back({r.Line, r.Column, r.Length});
    EXPECT_EQ(runs, expected);
  }

  // The first reference beginning below a line.
  EXPECT_EQ((std::vector<int>{topic.FirstRefBelow(0), topic.FirstRefBelow(1), topic.FirstRefBelow(2),
                              topic.FirstRefBelow(3), topic.FirstRefBelow(99)}),
            (std::vector<int>{1, 3, 4, 5, 5}));
  // Indexes outside the references answer nothing.
  EXPECT_EQ(topic.GetCrossRef(0).Line, 0);
  EXPECT_EQ(topic.GetCrossRef(5).Line, 0);
  EXPECT_TRUE(topic.CrossRefRuns(5).empty());
}

TEST(HelpTopicLayout, FindRefByTheTextReferencesShow) {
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
    const RefMatch m = topic.FindRef(c.word);
    EXPECT_EQ(m.Index, c.match.Index);
    EXPECT_EQ(m.Exact, c.match.Exact);
  }
}

TEST(HelpTopicLayout, ReferencesMustFitTheText) {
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
    EXPECT_EQ(CrossRefsFitText(text, c.refs), c.fits);
  }
}

}  // namespace
}  // namespace help
