/*
 * Checks the sorting of index lines by key: lines without a key come first, equal keys keep their
 * order, and the number of comparisons stays bounded. Small tables are compared with written-out
 * results through SortedTexts. Large generated ones go through ExpectSortedPermutation, which
 * needs no expected result but checks order and completeness.
 */
#include "xrefseq/index_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "xrefseq/index_lines.h"

namespace xrefseq {
namespace {

std::vector<std::string> SortedTexts(const std::string& data) {
  std::vector<IndexLine> lines = SplitIndexLines(data, Markup{});
  SortIndexLines(lines);
  std::vector<std::string> texts;
  for (const IndexLine& line : lines) texts.emplace_back(line.text);
  return texts;
}

TEST(SortIndexLines, PutsLinesWithoutKeyFirstInTheirOrder) {
  // The blank line has no key either, so it stays between the heading and the footer.
  EXPECT_EQ(SortedTexts("{c}\r\nheading\r\n{a}\r\n\r\n{b}\r\nfooter\r\n"),
            (std::vector<std::string>{"heading", "", "footer", "{a}", "{b}", "{c}"}));
}

TEST(SortIndexLines, HandlesTinyAndDegenerateTables) {
  struct Case {
    std::string data;
    std::vector<std::string> sorted;
  };
  const Case cases[] = {
      {"", {}},
      {"{a}", {"{a}"}},
      {"{b}\n{a}", {"{a}", "{b}"}},
      {"{a}\n{b}\n{c}", {"{a}", "{b}", "{c}"}},
      {"{c}\n{b}\n{a}", {"{a}", "{b}", "{c}"}},
      {"{a}\n{a}\n{a}", {"{a}", "{a}", "{a}"}},
  };
  for (const Case& c : cases) EXPECT_EQ(SortedTexts(c.data), c.sorted) << c.data;
}

// Lines whose keys are drawn from a small alphabet with both cases, an
// optional backslash and an alias, so that many keys are equal or nearly so.
std::string RandomIndex(std::size_t count, unsigned seed) {
  // A fixed seed gives the same sequence on each run, so a failure can be repeated.
  std::mt19937 random(seed);
  const std::string letters = "abcABC\\";
  std::string data;
  for (std::size_t i = 0; i < count; ++i) {
    data += "{";
    // Keys have 0 to 5 characters out of 7, which allows 19608 different ones; 100000 lines
    // therefore must contain repeats.
    std::size_t length = random() % 6;
    for (std::size_t k = 0; k < length; ++k) data += letters[random() % letters.size()];
    // The running number in the alias makes each line unique, so a lost or doubled line cannot
    // hide behind an equal one.
    data += "|" + std::to_string(i) + "}\r\n";
  }
  return data;
}

// Checks that neighbours are in order and that the same lines are present before and after. It
// does not notice equal keys changing places; EqualKeysKeepTheirInputOrder covers that.
void ExpectSortedPermutation(const std::string& data) {
  std::vector<IndexLine> lines = SplitIndexLines(data, Markup{});
  std::vector<std::string_view> before;
  for (const IndexLine& line : lines) before.push_back(line.text);
  SortIndexLines(lines);
  std::vector<std::string_view> after;
  for (const IndexLine& line : lines) after.push_back(line.text);
  // Equal neighbours are allowed, so the test is that no line's key comes before the key of the
  // line ahead of it.
  for (std::size_t i = 1; i < lines.size(); ++i)
    ASSERT_FALSE(KeyBefore(lines[i].key, lines[i - 1].key)) << lines[i - 1].text << " / " << lines[i].text;
  // Sorting both lists by plain text makes them equal exactly when no line was lost, added or
  // doubled.
  std::sort(before.begin(), before.end());
  std::sort(after.begin(), after.end());
  EXPECT_TRUE(before == after);
}

TEST(SortIndexLines, SortsLargeInputsCompletely) {
  ExpectSortedPermutation(RandomIndex(100000, 1));

  std::string sorted, reversed, equal;
  for (int i = 0; i < 100000; ++i) {
    char key[16];
    snprintf(key, sizeof key, "{%06d}\r\n", i);
    sorted += key;
    snprintf(key, sizeof key, "{%06d}\r\n", 99999 - i);
    reversed += key;
    equal += "{same}\r\n";
  }
  ExpectSortedPermutation(sorted);
  ExpectSortedPermutation(reversed);
  ExpectSortedPermutation(equal);
}

// The case of the first character does count, which puts {Ab} ahead of {ab|1} although it comes
// last in the input.
TEST(SortIndexLines, EqualKeysKeepTheirInputOrder) {
  // The alias and the case of later characters do not count.
  EXPECT_EQ(SortedTexts("{b|1}\n{ab|1}\n{b|2}\n{aB|2}\n{b|3}\n{Ab}"),
            (std::vector<std::string>{"{Ab}", "{ab|1}", "{aB|2}", "{b|1}", "{b|2}", "{b|3}"}));
}

// Orders that defeat a quicksort with a fixed pivot choice cost no more
// than n log n comparisons.
TEST(SortIndexLines, HostileOrdersTakeNLogNComparisons) {
  constexpr int kCount = 20000;
  auto keyed = [](int n) {
    char key[16];
    snprintf(key, sizeof key, "{%06d}\r\n", n);
    return std::string(key);
  };
  std::string organPipe, sawTooth;
  for (int i = 0; i < kCount; ++i) {
    // The keys climb from 0 to 9999, then fall from 10000 to 1.
    organPipe += keyed(i < kCount / 2 ? i : kCount - i);
    // The keys 0 to 99 repeat 200 times.
    sawTooth += keyed(i % 100);
  }
  for (const std::string* data : {&organPipe, &sawTooth}) {
    std::vector<IndexLine> lines = SplitIndexLines(*data, Markup{});
    std::size_t comparisons = 0;
    SortIndexLines(lines, &comparisons);
    // For 20000 lines the limit is about 571,500 comparisons, while a quadratic sort would need a
    // number in the hundreds of millions.
    EXPECT_LE(comparisons, static_cast<std::size_t>(2 * kCount * std::log2(kCount)));
    ExpectSortedPermutation(*data);
  }
}

}  // namespace
}  // namespace xrefseq
