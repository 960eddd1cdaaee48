/*
 * Runs patterns over texts and checks the compile error or the byte range of the match. Tables of
 * SearchCase rows go through CheckSearches to Search, which compiles each pattern and matches it
 * twice, with RegexMatch and with RegexFind. RegexCompile, RegexMatch, RegexFind and RegexFree
 * share one current pattern, so a test that uses them has to compile or free before it searches.
 * RegexMatch takes its characters from a Utf8CharacterSupply, whose next() after a match is the
 * match's end. Tests that look at single automata or compare many patterns use CompiledPattern
 * objects of their own.
 */
#include "regex/regex.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "regex/utf8_supply.h"

namespace {

using namespace std::string_view_literals;
using regex::CompileError;

// What searching a text for a pattern gives: the compile error, or the
// match as byte positions (start kNoMatch when there is none).
struct Outcome {
  CompileError error = CompileError::kNone;
  // Signed, unlike the end, because the value for no match is compared with the -1 of the tables.
  std::int64_t start = regex::kNoMatch;
  regex::Position end = 0;
};

// Compiles into the shared pattern and leaves it there on success, so a later test must not count
// on finding none. After a compile error both searches are skipped and the outcome keeps kNoMatch
// and end 0, which is what the error rows of the tables list.
Outcome Search(std::string_view pattern, std::string_view text) {
  Outcome outcome;
  if (!regex::RegexCompile(pattern, &outcome.error)) {
    regex::RegexFree();
    return outcome;
  }
  regex::Utf8CharacterSupply supply(text);
  // std::ref makes RegexMatch advance this very supply and not a copy; the next line depends on
  // that to read the end of the match from it.
  outcome.start = regex::RegexMatch(std::ref(supply));
  // The matcher stops right after the last character of a match, so the supply's position is the
  // end. Without a match the supply has merely run on through the text, and the end stays 0.
  if (outcome.start != regex::kNoMatch) outcome.end = supply.next();
  // The search of a text in memory finds the same.
  std::optional<regex::Match> found = regex::RegexFind(text, {}, 0, static_cast<regex::Position>(text.size()));
  EXPECT_EQ(found.has_value(), outcome.start != regex::kNoMatch) << "RegexFind";
  // The check above does not stop the function when the two searches disagree, so both results are
  // tested again before found is dereferenced.
  if (found && outcome.start != regex::kNoMatch) {
    EXPECT_EQ(found->start, outcome.start) << "RegexFind";
    EXPECT_EQ(found->end, outcome.end) << "RegexFind";
  }
  return outcome;
}

// A search and what it must give: a match [start, end), no match
// (start -1), or a compile error.
struct SearchCase {
  const char* what;
  // A view, so that a row can hold NUL bytes through the sv suffix; a plain literal would be cut
  // at its first NUL. Rows built from a std::string need that string to outlive the table.
  std::string_view pattern;
  std::string_view text;
  int start;
  // Compared for a match alone; rows without one write 0 here.
  int end;
  CompileError error = CompileError::kNone;
};

void CheckSearches(const SearchCase* begin, const SearchCase* end) {
  for (const SearchCase* c = begin; c != end; ++c) {
    SCOPED_TRACE(c->what);
    Outcome outcome = Search(c->pattern, c->text);
    EXPECT_EQ(outcome.error, c->error);
    EXPECT_EQ(outcome.start, c->start);
    if (c->start >= 0) {
      EXPECT_EQ(outcome.end, static_cast<regex::Position>(c->end));
    }
  }
}

// Takes the number of rows from the array's type, so a table can grow without a count to keep in
// step.
template <std::size_t N>
void CheckSearches(const SearchCase (&cases)[N]) {
  CheckSearches(cases, cases + N);
}

// Stands in the start column and is compared with the start that RegexMatch returned, so it has to
// equal regex::kNoMatch.
constexpr int kNone = -1;

// The match that ends first wins, and among those with the same end the one that starts first. For
// abc|b on "abc" the b is complete at 2, before abc at 3, which gives [1, 2). For b|ab on "ab"
// both end at 2 and ab starts earlier, which gives [0, 2). Hence a trailing star or plus takes as
// little as it can: ab* on "abbb" ends at 1. An empty match is never reported.
TEST(RegexTest, Examples) {
  // Several rules differ from common regex dialects. \n is CR and \l is LF; a backslash at the
  // pattern's end stands for NUL. In a class each listing of a character switches it over, so [aa]
  // is empty again. A closing bracket always ends the class, even after a backslash or at once: []
  // matches nothing and [^] matches anything. The caret, dollar and minus have no special meaning
  // outside a class.
  const SearchCase cases[] = {
      {"alternatives: first", "a|b|c", "xxa", 2, 3},
      {"alternatives: middle", "a|b|c", "b", 0, 1},
      {"alternatives: last", "a|b|c", "xc", 1, 2},
      {"alternatives: none", "a|b|c", "xyz", kNone, 0},
      {"group of alternatives: first", "x(ab|cd)y", "--xaby", 2, 6},
      {"group of alternatives: second", "x(ab|cd)y", "xcdy", 0, 4},
      {"group of alternatives: mixed", "x(ab|cd)y", "xady xcby", kNone, 0},
      {"no line end crossed", "[^\\n\\l]+", "\r\nab\r\n", 2, 3},
      {"no line end at all", "[^\\n\\l]+", "\r\n\r\n", kNone, 0},
      {"a character listed twice cancels", "[aa]", "aaa", kNone, 0},
      {"escaped full stop", "\\.", "a.b", 1, 2},
      {"escaped full stop is no wildcard", "\\.", "ab", kNone, 0},
      {"escaped backslash", "\\\\", "a\\b", 1, 2},
      {"tab", "\\t", "a\tb", 1, 2},
      {"CR", "\\n", "a\r\n", 1, 2},
      {"LF", "\\l", "a\r\n", 2, 3},
      {"BEL", "\\b", "ab\a", 2, 3},
      {"escaped letter", "\\x", "axb", 1, 2},
      {"escaped star", "a\\*", "aa*", 1, 3},
      {"trailing backslash is NUL", "a\\", "a\0"sv, 0, 2},
      {"fewest repetitions at the earliest end", "ab*", "abbb", 0, 1},
      {"start of the earliest match", "ab*", "xabbb", 1, 2},
      {"earliest end wins", "abc|b", "abc", 1, 2},
      {"earliest start at the same end", "b|ab", "ab", 0, 2},
      {"plus needs one", "ab+", "a ab", 2, 4},
      {"optional", "ab?c", "ac abc", 0, 2},
      {"optional taken", "ab?c", "abc", 0, 3},
      {"star alone matches one", "a*", "aaa", 0, 1},
      {"no empty match", "a?", "bbb", kNone, 0},
      {"no empty match of a star", "x*", "", kNone, 0},
      {"dot takes CR and LF", "a.b", "a\nb", 0, 3},
      {"crosses line ends", "a\\n\\lb", "a\r\nb", 0, 4},
      {"negated class", "[^ab]", "abc", 2, 3},
      {"caret after the first is literal", "[a^]", "x^", 1, 2},
      {"caret outside a class is literal", "^a", "a^a", 1, 3},
      {"dollar and minus are literal", "a-z$", "a-z$", 0, 4},
      {"close bracket outside a class is literal", "a]", "a]", 0, 2},
      {"empty class matches nothing", "[]a", "a]a", kNone, 0},
      {"escaped bracket ends a class", "[a\\]b", "ab", 0, 2},
      {"full class matches anything", "[^]", "\n", 0, 1},
      {"escapes in a class", "[\\t\\n]", "a\rb", 1, 2},
      {"star not special in a class", "[*]", "a*", 1, 2},
      {"error: star at the start", "*abc", "abc", kNone, 0, CompileError::kQuantifierWithoutOperand},
      {"error: star after a bar", "a|*b", "b", kNone, 0, CompileError::kQuantifierWithoutOperand},
      {"error: group not closed", "(abc", "abc", kNone, 0, CompileError::kUnbalancedParentheses},
      {"error: group not opened", "abc)", "abc", kNone, 0, CompileError::kUnbalancedParentheses},
      {"error: class not closed", "[abc", "abc", kNone, 0, CompileError::kUnterminatedClass},
      {"error: empty pattern", "", "abc", kNone, 0, CompileError::kEmptyPattern},
      {"error: empty group", "()", "abc", kNone, 0, CompileError::kEmptyPattern},
  };
  CheckSearches(cases);
}

// A quantifier after a group repeats the group alone, also after other
// operands, in a group of alternatives, and after another quantifier.
TEST(RegexTest, GroupsAndNestedQuantifiers) {
  // In "xababy xaby" the optional group cannot take ab twice, so the match starts at the second x,
  // at 7. For (|a)b on "xab" both b and ab end at 3, and the earlier start gives [1, 3). In
  // "xabcabccy" the inner star is skipped before the last c. An empty alternative alone never
  // counts as a match: a| on "xa" waits for the a at 1.
  const SearchCase cases[] = {
      {"group star skipped", "x(ab)*y", "xy", 0, 2},
      {"group star repeated", "x(ab)*y", "xababy", 0, 6},
      {"group star needs x", "x(ab)*y", "y", kNone, 0},
      {"group plus", "x(ab)+y", "xy xaby", 3, 7},
      {"group optional", "x(ab)?y", "xababy xaby", 7, 11},
      {"group of alternatives repeated", "<(a|bc)*>", "<abca>", 0, 6},
      {"group with an empty alternative", "(|a)b", "xab", 1, 3},
      {"group with an empty alternative skipped", "(|a)b", "b", 0, 1},
      {"repeated group with an empty first alternative", "<(|a|b)*>", "<ab>", 0, 4},
      {"star of a star", "a**b", "aab", 0, 3},
      {"optional of a plus", "a+?b", "b", 0, 1},
      {"star of an optional", "xa?*y", "xaay", 0, 4},
      {"plus of a star", "xa*+y", "xy", 0, 2},
      {"nested repeated groups", "x((ab)*c)*y", "xabcabccy", 0, 9},
      {"group of alternatives then an alternative", "(a|b)|c", "b", 0, 1},
      {"group of alternatives then an alternative: last", "(a|b)|c", "c", 0, 1},
      {"nested groups of alternatives", "((a|b)|(c|d))e", "de", 0, 2},
      {"alternative starting with a repeated group", "x|(ab)*c", "ababc", 0, 5},
      {"deeply nested", "((((a))))+b", "aab", 0, 3},
      {"empty alternative at the end", "a|", "xa", 1, 2},
      {"empty alternative in the middle", "a||b", "xb", 1, 2},
      {"empty alternative at the start", "|a", "a", 0, 1},
  };
  CheckSearches(cases);
}

TEST(RegexTest, MalformedPatterns) {
  // The limit is tried on both sides: a pattern of exactly kMaxPatternLength bytes must compile
  // and match, one byte more must be refused. Both strings are declared before the table because
  // its rows only view them.
  const std::string longest(regex::kMaxPatternLength, 'a');
  const std::string tooLong = longest + "a";
  // A parenthesis opened as the very last character has an error of its own, kGroupOpenAtEnd,
  // while a group that has content but no end is kUnbalancedParentheses. A quantifier after an
  // empty group reports the missing operand and not the empty group: () alone gives kEmptyPattern,
  // a()* gives kQuantifierWithoutOperand. A few valid patterns stand among the faulty ones as the
  // nearest neighbours of an error.
  const SearchCase cases[] = {
      {"class never closed", "[", "[", kNone, 0, CompileError::kUnterminatedClass},
      {"negated class never closed", "[^", "x", kNone, 0, CompileError::kUnterminatedClass},
      {"escaped bracket cannot close and reopen", "[a\\]]", "a]", 0, 2},
      {"backslash ending a class", "[a\\", "a", kNone, 0, CompileError::kUnterminatedClass},
      {"group open at the end", "abc(", "abc", kNone, 0, CompileError::kGroupOpenAtEnd},
      {"lone group open", "(", "(", kNone, 0, CompileError::kGroupOpenAtEnd},
      {"groups not closed", "((a)", "a", kNone, 0, CompileError::kUnbalancedParentheses},
      {"group closed twice", "(a))", "a", kNone, 0, CompileError::kUnbalancedParentheses},
      {"close before open", ")a(", "a", kNone, 0, CompileError::kUnbalancedParentheses},
      {"trailing backslash alone", "\\", "a\0b"sv, 1, 2},
      {"only a bar", "|", "a", kNone, 0, CompileError::kEmptyPattern},
      {"group of empty alternatives", "(|)", "a", kNone, 0, CompileError::kEmptyPattern},
      {"plus of nothing", "+a", "a", kNone, 0, CompileError::kQuantifierWithoutOperand},
      {"optional of nothing", "?", "a", kNone, 0, CompileError::kQuantifierWithoutOperand},
      {"star at a group's start", "a(*b)", "ab", kNone, 0, CompileError::kQuantifierWithoutOperand},
      {"plus after a bar in a group", "(a|+b)", "b", kNone, 0, CompileError::kQuantifierWithoutOperand},
      {"star of an empty group", "a()*", "a", kNone, 0, CompileError::kQuantifierWithoutOperand},
      {"plus of a group of empty alternatives", "(|)+", "a", kNone, 0, CompileError::kQuantifierWithoutOperand},
      {"longest pattern", longest, longest, 0, static_cast<int>(longest.size())},
      {"pattern too long", tooLong, tooLong, kNone, 0, CompileError::kPatternTooLong},
  };
  CheckSearches(cases);
}

// The patterns of the greatest length whose automata grow fastest: every
// byte adds two nodes, or a group opens at every byte.
TEST(RegexTest, FastestGrowingPatternsStayWithinTwoNodesPerByte) {
  // Each loop adds one piece as long as the result still fits the limit. The bound counts the
  // piece and, where a final b follows, that byte too: 2 + 1 for a*, 4 + 1 for (a)*. The last two
  // patterns grow outwards by 4 bytes a round and need no final letter.
  std::string stars, pluses, groups, alternatives, nested, emptyAlternatives;
  while (stars.size() + 3 <= regex::kMaxPatternLength) stars += "a*";
  stars += "b";
  while (pluses.size() + 3 <= regex::kMaxPatternLength) pluses += "a+";
  pluses += "b";
  while (groups.size() + 5 <= regex::kMaxPatternLength) groups += "(a)*";
  groups += "b";
  while (alternatives.size() + 3 <= regex::kMaxPatternLength) alternatives += "a|";
  alternatives += "b";
  while (nested.size() + 4 <= regex::kMaxPatternLength) nested = "(" + nested + "a)*";
  while (emptyAlternatives.size() + 4 <= regex::kMaxPatternLength) emptyAlternatives = "(|" + emptyAlternatives + "b)";
  struct Case {
    const char* what;
    std::string pattern;
    std::string text;
    int start, end;
  };
  // Every a+ needs an a of its own, so the pluses match from 0 only while there are at most 200 of
  // them, which holds for a kMaxPatternLength up to 402. If the limit grows beyond that, this text
  // has to grow with it.
  const std::string manyA(200, 'a');
  const Case cases[] = {
      {"stars", stars, manyA + "b", 0, 201},
      {"pluses", pluses, manyA + "b", 0, 201},
      {"repeated groups", groups, "xaab", 1, 4},
      {"alternatives", alternatives, "xb", 1, 2},
      {"nested repeated groups", nested, "xaa", 1, 2},
      {"nested empty alternatives", emptyAlternatives, "xbbb", 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_LE(c.pattern.size(), regex::kMaxPatternLength);
    regex::CompiledPattern pattern;
    ASSERT_EQ(pattern.compile(c.pattern), CompileError::kNone);
    // The bound is on the whole automaton, so the 4 bytes of (a)* may cost at most 8 nodes.
    EXPECT_LE(pattern.nodeCount(), 2 * c.pattern.size());
    regex::Utf8CharacterSupply supply(c.text);
    EXPECT_EQ(pattern.match(std::ref(supply)), c.start);
    EXPECT_EQ(supply.next(), static_cast<regex::Position>(c.end));
  }
}

// Patterns that make a backtracking matcher take exponential time run
// through a long text in one pass.
TEST(RegexTest, PathologicalPatternsOnLongText) {
  // No b occurs, so no search can stop early and every way to divide the a's among the repetitions
  // stays possible up to the last of the 65536 characters. A matcher that tried those ways one by
  // one would not come to an end in practice; here the failure is a test that hangs.
  const std::string text = std::string(64 * 1024, 'a');
  const SearchCase cases[] = {
      {"nested stars, no match", "(a*)*b", text, kNone, 0},
      {"alternatives of the same, no match", "(a|a|aa)*b", text, kNone, 0},
      {"many stars, no match", "a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*b", text, kNone, 0},
  };
  CheckSearches(cases);
}

TEST(RegexTest, NulBytesAndInvalidUtf8InTheText) {
  // A byte that does not belong to a valid sequence counts as one character, so "x\xe2\x82" has
  // three and x.. covers it. Such a character is distinct from the letter with the same code: \xff
  // does not match ÿ, the bytes \xc3\xbf. The literal "\xc3" "A" is split because a hex escape
  // takes in every hex digit that follows, and A is one.
  const SearchCase cases[] = {
      {"NUL is a character", "a.b", "a\0b"sv, 0, 3},
      {"negated class takes NUL", "[^x]", "\0"sv, 0, 1},
      {"match after NULs", "b", "\0\0\0b"sv, 3, 4},
      {"trailing backslash finds NUL", "\\", "ab\0"sv, 2, 3},
      {"NUL in the pattern", "a\0b"sv, "xa\0b"sv, 1, 4},
      {"stray byte is one character", ".", "\xff", 0, 1},
      {"lead byte without its continuation", "..", "\xc3" "A", 0, 2},
      {"letter after a lone lead byte", "A", "\xc3" "A", 1, 2},
      {"sequence cut short at the end", "x..", "x\xe2\x82", 0, 3},
      {"overlong form is two bytes", "^..", "^\xc0\xaf", 0, 3},
      {"surrogate is three bytes", "...", "\xed\xa0\x80", 0, 3},
      {"stray byte matches itself", "a\xff", "a\xff", 0, 2},
      {"stray byte is not the letter of that code", "\xff", "\xc3\xbf", kNone, 0},
      {"letter is not the stray byte of its code", "\xc3\xbf", "\xff", kNone, 0},
      {"class of a stray byte", "[\xfe\xff]+", "a\xff", 1, 2},
      {"negated class over stray bytes", "x[^a]y", "x\x80y", 0, 3},
  };
  CheckSearches(cases);
}

TEST(RegexTest, Utf8PatternsAndTexts) {
  // Positions count bytes while the dot and the classes take whole characters: in "café" the é is
  // [3, 5). A byte from inside a character is no match, as \xa9 in é shows. Listing € twice
  // cancels it here too, so [^€€] excludes nothing and matches € at [0, 3).
  const SearchCase cases[] = {
      {"literal two-byte letter", "é", "café", 3, 5},
      {"literal three-byte character", "€", "5 €", 2, 5},
      {"literal four-byte character", "𝄞", "a𝄞b", 1, 5},
      {"dot takes a whole character", "caf.", "café", 0, 5},
      {"dot takes a whole four-byte character", "a.b", "a𝄞b", 0, 6},
      {"class of letters", "[éè]", "ae è", 3, 5},
      {"class of high characters", "[€£]", "a£", 1, 3},
      {"high character listed twice cancels", "[€€]", "€", kNone, 0},
      {"negated class of a letter", "[^é]", "é€", 2, 5},
      {"negated class leaves the letter out", "[^é]", "éé", kNone, 0},
      {"negated class listing a high character twice", "[^€€]", "€", 0, 3},
      {"repeated multi-byte character", "x€+", "x€€€", 0, 4},
      {"escaped multi-byte character", "\\é", "é", 0, 2},
      {"escaped multi-byte character in a class", "[\\€]", "€", 0, 3},
      {"group of multi-byte alternatives", "(ä|ö)ü", "öü", 0, 4},
      {"no match inside a character", "\xa9", "é", kNone, 0},
      {"ASCII pattern on UTF-8 text", "\\\\section\\{[^}]*\\}", "\\section{Über}", 0, 15},
  };
  CheckSearches(cases);
}

TEST(RegexTest, NothingMatchesWithoutACompiledPattern) {
  // Drops whatever pattern an earlier test left behind, so the result does not depend on the order
  // of the tests.
  regex::RegexFree();
  regex::Utf8CharacterSupply supply("abc");
  EXPECT_EQ(regex::RegexMatch(std::ref(supply)), regex::kNoMatch);

  ASSERT_TRUE(regex::RegexCompile("b"));
  regex::RegexFree();
  // Each search gets a new supply, since the one before has been read to its end; reusing it would
  // find nothing for the wrong reason.
  regex::Utf8CharacterSupply afterFree("abc");
  EXPECT_EQ(regex::RegexMatch(std::ref(afterFree)), regex::kNoMatch);

  // A failed compile leaves nothing behind, not even the pattern before.
  ASSERT_TRUE(regex::RegexCompile("b"));
  ASSERT_FALSE(regex::RegexCompile("(b"));
  regex::Utf8CharacterSupply afterFailure("abc");
  EXPECT_EQ(regex::RegexMatch(std::ref(afterFailure)), regex::kNoMatch);
}

// A search that ends without a match leaves paths under way; the next
// search must not continue them.
TEST(RegexTest, NextMatchStartsClean) {
  // After "xab" one path has read ab and waits for c. If it were still alive, the c that opens the
  // next text would complete it at 1; the right match is the whole abc at [2, 5).
  ASSERT_TRUE(regex::RegexCompile("abc"));
  regex::Utf8CharacterSupply first("xab");
  EXPECT_EQ(regex::RegexMatch(std::ref(first)), regex::kNoMatch);
  regex::Utf8CharacterSupply second("c abc");
  EXPECT_EQ(regex::RegexMatch(std::ref(second)), 2);
  EXPECT_EQ(second.next(), 5u);
  // The compiled pattern stays for a repeated search.
  regex::Utf8CharacterSupply third("abc");
  EXPECT_EQ(regex::RegexMatch(std::ref(third)), 0);
}

// The editor's text lies in a gap buffer and a search starts at the
// cursor: positions are the text's own, and a character may straddle the
// gap.
TEST(RegexTest, SupplyReadsAroundAGapFromTheCursor) {
  // The gap lies inside the é: its first byte is the last of before, at 16, its second the first
  // of after, at 17. The closing brace is at 18, so the first match is [4, 19).
  const std::string before = "one \\section{caf\xc3";
  const std::string after = "\xa9} two \\section{x}";
  const auto length = static_cast<regex::Position>(before.size() + after.size());
  ASSERT_TRUE(regex::RegexCompile("\\\\section\\{[^}]*\\}"));

  regex::Utf8CharacterSupply fromStart(before, after, 0, length);
  EXPECT_EQ(regex::RegexMatch(std::ref(fromStart)), 4);
  EXPECT_EQ(fromStart.next(), 19u);

  // Position 5 lies just behind the first backslash, so that \section can no longer match and the
  // second one, at 24, is found. The start is still counted from the beginning of the text, not
  // from the cursor.
  regex::Utf8CharacterSupply fromCursor(before, after, 5, length);
  EXPECT_EQ(regex::RegexMatch(std::ref(fromCursor)), 24);
  EXPECT_EQ(fromCursor.next(), length);

  // A text that ends inside a character: its first byte stands alone.
  ASSERT_TRUE(regex::RegexCompile("f."));
  // The end given here, 17, cuts the é after its first byte. The dot takes that byte as a
  // character, which gives [15, 17); the rest in after must not be read.
  regex::Utf8CharacterSupply cut(before, after, 0, static_cast<regex::Position>(before.size()));
  EXPECT_EQ(regex::RegexMatch(std::ref(cut)), 15);
  EXPECT_EQ(cut.next(), before.size());
}

// RegexFind reads the text's pieces itself and skips ahead to where a
// match can begin; RegexMatch is fed one character at a time. On many
// generated patterns and texts, cut into two pieces anywhere (inside a
// character too) and searched from anywhere up to anywhere, both find the
// same match.
TEST(RegexTest, FindAgreesWithTheCharacterByCharacterMatcher) {
  // Patterns and texts are strung together from these pieces. Both lists of a family share their
  // material, so that a fair part of the random pairs compile and match.
  struct Family {
    const char* name;
    std::vector<std::string_view> patternPieces;
    std::vector<std::string_view> textPieces;
  } families[] = {
      {"literals", {"a", "b", "ab", "\\n", "\\l", "\\.", "\\\\", "x"}, {"a", "b", "x", "\r", "\n", ".", "\\", "ab"}},
      {"literal prefixes before quantifiers",
       {"\\\\s", "ec", "\\{", "[^}]", "*", "+", "?", "\\}", "a", "b"},
       {"\\sec{", "\\s", "ec", "{", "}", "a", "b", "\\sec{a}", "\n"}},
      {"alternatives and groups", {"a", "b", "(", ")", "|", "*", "?", "c"}, {"a", "b", "c", "ab", "ba", "cc"}},
      {"classes", {"[ab]", "[^a]", "[^\\n\\l]", ".", "a", "b", "+", "*"}, {"a", "b", "\r\n", "x", "]"}},
      {"multi-byte and broken characters",
       {"\xc3\xa9", "\xe2\x82\xac", "a", ".", "[\xc3\xa9\xe2\x82\xac]", "\xff", "\xc3", "*", "+"},
       {"\xc3\xa9", "\xe2\x82\xac", "a", "\xc3", "\xff", "\xa9", "\xe2\x82", std::string_view("\0", 1)}},
  };
  // The fixed seed gives the same patterns and texts on every run, so a failure can be repeated.
  // Adding or removing a call of random changes all the cases after it.
  std::mt19937 random(25);
  auto build = [&](const std::vector<std::string_view>& pieces, std::size_t count) {
    std::string out;
    for (std::size_t i = 0; i < count; ++i) out += pieces[random() % pieces.size()];
    return out;
  };
  for (const Family& family : families) {
    SCOPED_TRACE(family.name);
    int compared = 0, matched = 0;
    for (int round = 0; round < 5000; ++round) {
      std::string pattern = build(family.patternPieces, 1 + random() % 6);
      regex::CompiledPattern compiled;
      // Random pieces often make no valid pattern, for example when * comes first. Such a round is
      // skipped and not counted as compared.
      if (compiled.compile(pattern) != CompileError::kNone) continue;
      std::string text = build(family.textPieces, random() % 40);
      const auto size = static_cast<regex::Position>(text.size());
      // Taken from 0 to size inclusive, so either piece may be empty and the search may start
      // right at the end of the text.
      const regex::Position split = size == 0 ? 0 : random() % (size + 1);
      const regex::Position from = size == 0 ? 0 : random() % (size + 1);
      // About one round in four stops before the end of the text or at it; adding a part of size -
      // from keeps the end from falling below the start.
      const regex::Position end = random() % 4 == 0 ? from + random() % (size - from + 1) : size;
      const std::string_view first(text.data(), split), second(text.data() + split, size - split);
      SCOPED_TRACE("pattern \"" + pattern + "\" text \"" + text + "\" split " + std::to_string(split) + " from " +
                   std::to_string(from) + " end " + std::to_string(end));
      regex::Utf8CharacterSupply supply(first, second, from, end);
      // Holds a reference to supply, so that supply.next() gives the end of the match after
      // compiled.match has run.
      regex::NextChar nextChar = std::ref(supply);
      std::int64_t start = compiled.match(nextChar);
      std::optional<regex::Match> found = compiled.find(first, second, from, end);
      ++compared;
      // Ends the whole test at the first disagreement; the trace above then names the pattern,
      // text, split and range needed to repeat it.
      ASSERT_EQ(found.has_value(), start != regex::kNoMatch);
      if (!found) continue;
      ++matched;
      ASSERT_EQ(found->start, start);
      ASSERT_EQ(found->end, supply.next());
    }
    // The generated cases are worth something only when many compile and
    // many of them match.
    EXPECT_GT(compared, 1000);
    // Of 2000 compared rounds, for instance, at least 201 must have matched.
    EXPECT_GT(matched, compared / 10);
  }
}

}  // namespace
