#include "xrefseq/xref_key.h"

#include <gtest/gtest.h>

#include <string>

#include "xrefseq/markup.h"

namespace xrefseq {
namespace {

TEST(MarkupFromArgument, TakesUpToThreeCharactersAndZeroesTheRest) {
  struct Case {
    std::string argument;
    Markup expected;
  };
  const Case cases[] = {
      {"<>!", {'<', '>', '!'}},
      {"<>!ignored", {'<', '>', '!'}},
      {"<>", {'<', '>', '\0'}},
      {"<", {'<', '\0', '\0'}},
      {"", {'\0', '\0', '\0'}},
  };
  for (const Case& c : cases) {
    Markup markup = MarkupFromArgument(c.argument);
    EXPECT_EQ(markup.BegXRef, c.expected.BegXRef) << c.argument;
    EXPECT_EQ(markup.EndXRef, c.expected.EndXRef) << c.argument;
    EXPECT_EQ(markup.AliasCh, c.expected.AliasCh) << c.argument;
  }
  Markup defaults;
  EXPECT_EQ(std::string({defaults.BegXRef, defaults.EndXRef, defaults.AliasCh}), "{}|");
}

TEST(KeyOfLine, FindsTheTextBetweenTheMarks) {
  struct Case {
    std::string line;
    Markup markup;
    bool present;
    std::string text;
    bool backslash;
  };
  const Markup braces;
  const Case cases[] = {
      {" {Alpha} and more", braces, true, "Alpha", false},
      {"{Alpha|the alias}", braces, true, "Alpha", false},
      {"{Alpha|al}ias}", braces, true, "Alpha", false},
      {"{first} then {second}", braces, true, "first", false},
      {"{\\input}", braces, true, "input", true},
      {"{a\\b}", braces, true, "a\\b", false},
      {"{}", braces, true, "", false},
      {"{\\}", braces, true, "", true},
      {"{runs to the end", braces, true, "runs to the end", false},
      {"no reference here", braces, false, "", false},
      {"", braces, false, "", false},
      {"<key!alias> {other}", {'<', '>', '!'}, true, "key", false},
      {"<key>", {'<', '\0', '\0'}, true, "key>", false},
      {std::string("{ab\0cd}", 7), {'{', '\0', '\0'}, true, "ab", false},
  };
  for (const Case& c : cases) {
    XRefKey key = KeyOfLine(c.line, c.markup);
    EXPECT_EQ(key.present, c.present) << c.line;
    EXPECT_EQ(std::string(key.text), c.text) << c.line;
    EXPECT_EQ(key.backslash, c.backslash) << c.line;
  }
}

TEST(KeyBefore, OrdersKeysByTheIndexRules) {
  // Each pair: the line that must sort first, then the line that must follow.
  struct Case {
    std::string first;
    std::string second;
  };
  const Case cases[] = {
      {"{Alpha}", "{alpha}"},            // equal but for the first letter's case: upper first
      {"{alpha}", "{Beta}"},             // letters compare without regard to case
      {"{Alp}", "{alpha}"},              // a prefix comes first
      {"{}", "{a}"},                     // the empty key is a prefix of every key
      {"{\\beta}", "{gamma}"},           // a backslash key sorts by the text after it
      {"{alpha}", "{\\beta}"},
      {"{beta}", "{\\beta}"},            // after the same key without backslash
      {"{\\Beta}", "{beta}"},            // the first character's case decides before the backslash
      {"{z}", "{\xE4}"},                 // bytes compare unsigned
      {"{\xC3\x84mter}", "{\\\xC3\x84mter}"},  // plain before backslash for any first byte
      {"{Delta|zzz}", "{delta|aaa}"},    // the alias plays no part
  };
  const Markup markup;
  for (const Case& c : cases) {
    XRefKey first = KeyOfLine(c.first, markup);
    XRefKey second = KeyOfLine(c.second, markup);
    EXPECT_TRUE(KeyBefore(first, second)) << c.first << " before " << c.second;
    EXPECT_FALSE(KeyBefore(second, first)) << c.second << " not before " << c.first;
    EXPECT_FALSE(KeyBefore(first, first)) << c.first;
  }
}

TEST(KeyBefore, KeysThatDifferOnlyLaterInCaseAreEqual) {
  const std::pair<std::string, std::string> cases[] = {
      {"{aBc}", "{abC}"},
      {"{\\aBc}", "{\\abc}"},
      {"{same|one alias}", "{same|another}"},
      {"{x}", "{x}"},
  };
  const Markup markup;
  for (const auto& [a, b] : cases) {
    XRefKey left = KeyOfLine(a, markup);
    XRefKey right = KeyOfLine(b, markup);
    EXPECT_FALSE(KeyBefore(left, right)) << a << " vs " << b;
    EXPECT_FALSE(KeyBefore(right, left)) << b << " vs " << a;
  }
}

}  // namespace
}  // namespace xrefseq
