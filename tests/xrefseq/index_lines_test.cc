/*
 * Checks that index data is split into lines at LF or CR LF, that each line gets the key its
 * markup defines, and that joining writes uniform CR LF line ends.
 */
#include "xrefseq/index_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace xrefseq {
namespace {

std::vector<std::string> Texts(const std::vector<IndexLine>& lines) {
  std::vector<std::string> texts;
  for (const IndexLine& line : lines) texts.emplace_back(line.text);
  return texts;
}

TEST(SplitIndexLines, SplitsAtLineEnds) {
  struct Case {
    std::string data;
    std::vector<std::string> lines;
  };
  // A CR belongs to the line end only right before an LF. Zero and 0xFF bytes pass through as
  // text.
  const Case cases[] = {
      {"", {}},
      {"{a}\r\n{b}\r\n", {"{a}", "{b}"}},
      {"{a}\r\n{b}", {"{a}", "{b}"}},          // no line end after the last line
      {"{a}\n{b}\n", {"{a}", "{b}"}},          // Linux line ends
      {"{a}\n{b}\r\n{c}", {"{a}", "{b}", "{c}"}},
      {"\r\n\r\n{a}\r\n", {"", "", "{a}"}},    // blank lines are lines
      {"{a}\r{b}\r\n", {"{a}\r{b}"}},          // a lone CR is text
      {"{a}\r", {"{a}\r"}},
      {std::string("x\0y\r\n\xFF", 6), {std::string("x\0y", 3), "\xFF"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Texts(SplitIndexLines(c.data, Markup{})), c.lines) << c.data;
}

TEST(SplitIndexLines, GivesEachLineItsKey) {
  // With '<' and '>' as markup the braces are plain text, so "{b}" has no key.
  std::vector<IndexLine> lines = SplitIndexLines("{b}\r\nplain\r\n<a>\n", Markup{'<', '>', '|'});
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_FALSE(lines[0].key.present);
  EXPECT_FALSE(lines[1].key.present);
  EXPECT_EQ(lines[2].key.text, "a");
}

TEST(JoinIndexLines, EndsEveryLineWithCrLf) {
  EXPECT_EQ(JoinIndexLines({}), "");
  // The blank line survives, and the last line gains the end it lacked.
  std::vector<IndexLine> lines = SplitIndexLines("{a}\n\n{b}", Markup{});
  EXPECT_EQ(JoinIndexLines(lines), "{a}\r\n\r\n{b}\r\n");
}

}  // namespace
}  // namespace xrefseq
