// The search engine: the whole-word and case rules, regular expressions,
// UTF-8 and broken text, occurrences across the gap, replacing (empty
// replacements, replacements that hold the search text, the question
// answered yes, no, all and cancel), patterns that do not compile, and a
// replace-all that reaches the size limit.
#include "editor/search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "config/settings.h"
#include "editor/editor_hooks.h"
#include "editor/editor_view.h"
#include "platform/upcase.h"
#include "editor_test_support.h"
#include "regex/regex.h"
#include "ui/commands.h"

namespace editor {
namespace {

using editor_test::MakeEditor;
using editor_test::RecordingDialog;
using editor_test::Show;

// Stands in for the text when a search finds nothing, so that found() can answer with one string
// in every case. Otherwise the string comes from Show, which puts the selection in brackets and
// marks the cursor with a bar: "x[in|]" is "in" selected with the cursor at its end.
constexpr char kNotFound[] = "(not found)";

// The search texts, the options and the compiled pattern are shared by the whole program and not
// held by an editor. They are therefore cleared before each test, whatever ran earlier, and again
// afterwards for the tests that follow.
struct SearchTest : ::testing::Test {
  void SetUp() override {
    editor_test::ResetEditorSettings();
    searchState() = {};
    regex::RegexFree();
  }
  void TearDown() override {
    config::ResetSettings();
    searchState() = {};
    regex::RegexFree();
  }

  // Sets the search text and options as the dialogs would.
  static bool setSearch(std::string_view text, std::uint16_t options, std::string_view replacement = {}) {
    // PrepareSearchPattern takes no arguments and works from the stored text and options, so all
    // of them must be in place before the call. Its result is false when the text is a regular
    // expression that does not compile.
    searchState().findText = text;
    searchState().replaceText = replacement;
    config::settings().SearchFlags = options;
    return PrepareSearchPattern();
  }

  // The text with the occurrence found from cursor selected, or kNotFound.
  static std::string found(std::string_view text, TextPos cursor, std::string_view findText, std::uint16_t options) {
    auto view = MakeEditor(text);
    // The search begins at the cursor, so the cursor is placed first. An occurrence that starts
    // exactly there counts; one that starts before it does not.
    view->setCursorPos(cursor, 0);
    if (!setSearch(findText, options)) return "(bad pattern)";
    if (!Search(*view, searchState().findText.view(), options)) return kNotFound;
    return Show(*view);
  }
};

TEST_F(SearchTest, WholeWordsCaseAndPatterns) {
  const std::uint16_t whole = soWholeWords;
  const std::uint16_t exact = soCaseSensitive;
  const std::uint16_t pattern = soRegularExpression;
  // Some literals are split, as in "\xC3\x9C" "CHER", because a hex escape takes in every hex
  // digit that follows and would swallow the C. Texts with a NUL byte are built with an explicit
  // length, since a std::string made from a plain literal ends at the first NUL.
  struct Case {
    const char* name;
    std::string text;
    // A byte offset, not a count of characters.
    TextPos cursor;
    const char* findText;
    std::uint16_t options;
    // Whole words need a non-word character or the text's end on both sides: in "in2 in" the first
    // "in" is followed by a digit and passed over, so the second is selected. The bytes of a
    // multi-byte letter count as part of a word too, which rules out the first two in "\xC3\x96in
    // in\xC3\xBC in".
    std::string expected;
  } cases[] = {
      {"whole words pass over in inside begin", "\\begin{x} in y", 0, "in", whole, "\\begin{x} [in|] y"},
      {"whole words find in before a backslash", "begin in\\relax", 0, "in", whole, "begin [in|]\\relax"},
      {"whole words at the text's start and end", "in", 0, "in", whole, "[in|]"},
      {"a digit is a word character", "in2 in", 0, "in", whole, "in2 [in|]"},
      {"a letter of two bytes is a word character", "\xC3\x96in in\xC3\xBC in", 0, "in", whole,
       "\xC3\x96in in\xC3\xBC [in|]"},
      {"a line end is not", "begin\nin\r\nx", 0, "in", whole, "begin\n[in|]\r\nx"},
      {"without whole words, in inside begin", "\\begin", 0, "in", 0, "\\beg[in|]"},
      {"without case, lower finds upper", "A Word", 0, "word", 0, "A [Word|]"},
      {"without case, upper finds lower", "a word", 0, "WORD", 0, "a [word|]"},
      {"with case, upper is passed over", "Word word", 0, "word", exact, "Word [word|]"},
      {"only a-z pair with their capitals", "B\xC3\x9C" "CHER b\xC3\xBC" "cher", 0, "b\xC3\xBC" "cher", 0,
       "B\xC3\x9C" "CHER [b\xC3\xBC" "cher|]"},
      {"a pattern always matches exactly", "ABC abc", 0, "abc", pattern, "ABC [abc|]"},
      {"a one-character match", "a y b", 0, "[xyz]", pattern, "a [y|] b"},
      {"a pattern of whole words", "begin in", 0, "i(n|s)", pattern | whole, "begin [in|]"},
      {"a pattern across a line end", "ab\ncd", 0, "b.c", pattern, "a[b\nc|]d"},
      {"the search starts at the cursor", "in in", 1, "in", 0, "in [in|]"},
      {"an occurrence right at the cursor", "xin", 1, "in", 0, "x[in|]"},
      {"nothing after the cursor", "in x", 1, "in", 0, kNotFound},
      {"an empty text is never found", "abc", 0, "", 0, kNotFound},
      {"nor without case", "ABC", 0, "", exact, kNotFound},
      {"nor as a pattern", "abc", 0, "", pattern, kNotFound},
      {"NUL bytes in the text", std::string("a\0b a", 5), 1, "a", 0, std::string("a\0b [a|]", 8)},
      {"a pattern over a NUL byte", std::string("xa\0b", 4), 0, "a.b", pattern, std::string("x[a\0b|]", 7)},
      {"broken UTF-8 around the text", "\xFF\xFE" "ab\xC3", 0, "ab", 0, "\xFF\xFE[ab|]\xC3"},
      {"a pattern's dot takes one broken byte", "\xFF" "b", 0, ".b", pattern, "[\xFF" "b|]"},
      {"a multi-byte search text", "naive na\xC3\xAFve", 0, "na\xC3\xAFve", 0, "naive [na\xC3\xAFve|]"},
      {"a dot takes a whole multi-byte character", "naive na\xC3\xAFve", 0, "na.ve", pattern,
       "[naive|] na\xC3\xAFve"},
      {"a class of multi-byte characters", "nav na\xC3\xAFve", 0, "na[\xC3\xAF\xC3\xAB]", pattern,
       "nav [na\xC3\xAF|]ve"},
      {"whole words step over a multi-byte first character", "\xC3\xA9t\xC3\xA9x \xC3\xA9t\xC3\xA9", 0,
       "\xC3\xA9.\xC3\xA9", pattern | whole, "\xC3\xA9t\xC3\xA9x [\xC3\xA9t\xC3\xA9|]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(found(c.text, c.cursor, c.findText, c.options), c.expected);
  }
}

TEST_F(SearchTest, OccurrencesAcrossTheGap) {
  const std::string text = "xxColourxx colour";
  for (bool caseSensitive : {false, true}) {
    // The gap visits every position from 0 to 17, the end included, so it falls before, after and
    // between any two letters of both occurrences. A search that compared only within one piece of
    // the buffer would miss the occurrence it splits.
    for (TextPos gap = 0; gap <= static_cast<TextPos>(text.size()); ++gap) {
      SCOPED_TRACE("gap at " + std::to_string(gap) + (caseSensitive ? ", with case" : ", without case"));
      auto view = MakeEditor(text);
      // Placing the cursor is what brings the editor's gap to this position.
      view->setCursorPos(gap, 0);
      GapBuffer buffer = view->buffer();
      std::uint16_t options = caseSensitive ? soCaseSensitive : 0;
      std::optional<TextRange> found = FindOccurrence(buffer, 0, "colour", options);
      ASSERT_TRUE(found.has_value());
      // "Colour" starts at 2 and "colour" at 11. With case the capital rules out the first one,
      // without case it is the nearest.
      EXPECT_EQ(found->start, caseSensitive ? 11 : 2);
      // Starting at 3 is one byte past the beginning of "Colour", so both modes must now reach 11.
      // The end is exclusive: 11 + 6 = 17.
      found = FindOccurrence(buffer, 3, "colour", options);
      ASSERT_TRUE(found.has_value());
      EXPECT_EQ(found->start, 11);
      EXPECT_EQ(found->end, 17);
    }
  }
}

// The plain search scans the two pieces of the buffer with memchr and
// memmem. On generated texts, with the gap anywhere, it finds what a
// comparison at every position finds, with and without case.
TEST_F(SearchTest, PlainSearchAgreesWithAComparisonAtEveryPosition) {
  // Texts and needles are strung together from a few short pieces, which makes both matches and
  // near misses frequent. In the last family the two accented letters share their first byte and
  // differ in the second, and the lone \xc3 adds broken sequences.
  struct Family {
    const char* name;
    std::vector<std::string_view> textPieces;
    std::vector<std::string_view> needlePieces;
  } families[] = {
      {"letters of either case", {"c", "C", "o", "O", "l", "colour", "COLOUR", " ", "\n"}, {"c", "o", "C", "l", "O"}},
      {"first byte without case", {"1", "a", "A", "1a", "\\", "x"}, {"1", "\\", "a", "A"}},
      {"multi-byte letters", {"\xc3\xa9", "\xc3\x89", "e", "E", "\xc3"}, {"\xc3\xa9", "e", "\xc3\x89", "E"}},
  };
  // With a fixed seed mt19937 gives the same numbers on every run, so a failure can be repeated.
  // The remainder operator is used instead of a standard distribution, whose results differ
  // between libraries. All families draw from this one generator, so changing an earlier family
  // changes the texts of the later ones.
  std::mt19937 random(25);
  auto build = [&](const std::vector<std::string_view>& pieces, std::size_t count) {
    std::string out;
    for (std::size_t i = 0; i < count; ++i) out += pieces[random() % pieces.size()];
    return out;
  };
  // The plain answer to compare with: try each position from the start on and return the first
  // that matches. Case is folded byte by byte with UpCaseChar, so a multi-byte letter does not
  // pair with its capital here.
  auto reference = [](std::string_view text, std::size_t from, std::string_view needle, bool caseSensitive) {
    auto same = [&](char a, char b) {
      return caseSensitive ? a == b : platform::UpCaseChar(a) == platform::UpCaseChar(b);
    };
    // The needle's length is added on the left rather than subtracted on the right, because the
    // sizes are unsigned: a text of 1 byte and a needle of 3 would otherwise wrap around to a huge
    // limit.
    for (std::size_t p = from; p + needle.size() <= text.size(); ++p)
      if (std::equal(needle.begin(), needle.end(), text.begin() + static_cast<std::ptrdiff_t>(p), same))
        return static_cast<TextPos>(p);
    // No position is negative, so -1 can stand for "not found" and be compared directly with the
    // engine's answer.
    return TextPos{-1};
  };
  for (const Family& family : families) {
    SCOPED_TRACE(family.name);
    int found = 0;
    for (int round = 0; round < 2000; ++round) {
      const std::string text = build(family.textPieces, random() % 30);
      // At least one piece, so the needle is never empty. The engine never finds an empty text,
      // while the reference would match it at once, and the two would disagree.
      const std::string needle = build(family.needlePieces, 1 + random() % 3);
      const auto size = static_cast<TextPos>(text.size());
      // The + 1 lets the gap stand at the text's end and keeps the divisor from being 0 when the
      // text is empty. The same holds for the start of the search below.
      const TextPos gap = static_cast<TextPos>(random() % (text.size() + 1));
      const TextPos from = static_cast<TextPos>(random() % (text.size() + 1));
      const bool caseSensitive = random() % 2 == 0;
      SCOPED_TRACE("text \"" + text + "\" needle \"" + needle + "\" gap " + std::to_string(gap) + " from " +
                   std::to_string(from) + (caseSensitive ? " with case" : " without case"));
      GapBuffer buffer;
      // The 16 bytes beyond the text's size stay free and form the gap. The text is first copied
      // into the tail, then takeText makes those bytes the buffer's contents, and only after that
      // can the gap be moved into them.
      buffer.resize(size + 16);
      std::span<std::uint8_t> tail = buffer.tail(size);
      std::copy(text.begin(), text.end(), tail.begin());
      buffer.takeText(size);
      buffer.moveGap(gap);
      std::optional<TextRange> occurrence =
          FindOccurrence(buffer, from, needle, static_cast<std::uint16_t>(caseSensitive ? soCaseSensitive : 0));
      const TextPos expected = reference(text, static_cast<std::size_t>(from), needle, caseSensitive);
      // A missing occurrence is turned into -1, so both agreeing on "not found" passes, and a find
      // by only one of them fails.
      ASSERT_EQ(occurrence ? occurrence->start : TextPos{-1}, expected);
      if (occurrence) {
        ++found;
        // Folding case here never changes a length, so a match always covers as many bytes as the
        // needle has.
        ASSERT_EQ(occurrence->end, expected + static_cast<TextPos>(needle.size()));
      }
    }
    // Guards the test itself: if hardly any needle occurred, the two searches could agree merely
    // by finding nothing. At least 201 of the 2000 rounds must have a match.
    EXPECT_GT(found, 200);
  }
}

TEST_F(SearchTest, ReplaceAllAndSingleReplacements) {
  // soReplacing turns the repeated search into a replacement, and soReplaceAll carries it on to
  // the text's end.
  const std::uint16_t all = soReplacing | soReplaceAll;
  struct Case {
    const char* name;
    std::string text;
    TextPos cursor;
    const char* findText;
    const char* replacement;
    std::uint16_t options;
    // The search goes on behind each replacement and does not look into it. "a a a" with "aa" for
    // "a" thus ends as "aa aa aa" after three replacements, where searching the new text again
    // would never finish. The bar shows the cursor behind the last replacement.
    std::string expected;
    // "Not found" is reported only if nothing was replaced at all. Running out of occurrences
    // after at least one replacement is the normal end and stays silent.
    std::vector<int> requests;
  } cases[] = {
      {"an empty replacement deletes", "colour colours colour.", 0, "colour", "", all, " s |.", {}},
      {"a replacement that holds the search text", "a a a", 0, "a", "aa", all, "aa aa aa|", {}},
      {"a replacement that starts with it", "ab ab", 0, "ab", "abab", all, "abab abab|", {}},
      {"a multi-byte replacement", "colour and colour", 0, "colour", "c\xC3\xB6l\xC3\xB6r", all,
       "c\xC3\xB6l\xC3\xB6r and c\xC3\xB6l\xC3\xB6r|", {}},
      {"a multi-byte search text", "\xC3\xA9t\xC3\xA9", 0, "\xC3\xA9", "e", all, "ete|", {}},
      {"only what follows the cursor", "x x x", 1, "x", "y", all, "x y y|", {}},
      {"whole words only", "in begin in", 0, "in", "IN", all | soWholeWords, "IN begin IN|", {}},
      {"a pattern", "\\section{A}\n\\section{B}\n", 0, "\\\\section\\{[^}]*\\}", "H", all | soRegularExpression,
       "H\nH|\n", {}},
      {"without replace all, one replacement", "a a", 0, "a", "b", soReplacing, "b| a", {}},
      {"replace all with nothing to replace says so", "abc", 0, "x", "y", all, "|abc", {kRequestNotFound}},
      {"so does an empty search text", "abc", 0, "", "y", all, "|abc", {kRequestNotFound}},
      {"a cancelled question leaves the occurrence selected", "a", 0, "a", "b", all | soPromptOnReplace, "[a|]",
       {kRequestReplacePrompt}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Records what the editor asks for. No answers are given to it here, and the prompt then
    // counts as cancelled, which the last case relies on.
    RecordingDialog dialog;
    auto view = MakeEditor(c.text);
    view->setCursorPos(c.cursor, 0);
    ASSERT_TRUE(setSearch(c.findText, c.options, c.replacement));
    view->repeatSearch();
    EXPECT_EQ(Show(*view), c.expected);
    EXPECT_EQ(dialog.requests, c.requests);
  }
}

TEST_F(SearchTest, ReplaceQuestionAnswers) {
  const std::uint16_t prompted = soReplacing | soReplaceAll | soPromptOnReplace;
  // kAnswerAll is the editor's own answer next to the usual three: it replaces the occurrence
  // asked about and all later ones without another question.
  const std::uint16_t yes = ui::cmYes, no = ui::cmNo, cancel = ui::cmCancel, all = kAnswerAll;
  struct Case {
    const char* name;
    std::uint16_t options;
    std::vector<std::uint16_t> answers;
    std::string expected;
    // How often the question appears, which can be less than the four occurrences. For yes, no,
    // all it is 3: the first is replaced, the second kept, the third replaced by "all", and the
    // fourth replaced unasked.
    int questions;
    bool promptAfterwards;
  } cases[] = {
      {"yes, no, yes, no", prompted, {yes, no, yes, no}, "color colour color colour", 4, true},
      {"yes, no, then all", prompted, {yes, no, all}, "color colour color color", 3, false},
      {"all at once", prompted, {all}, "color color color color", 1, false},
      {"cancel stops", prompted, {yes, cancel}, "color colour colour colour", 2, true},
      {"without replace all, one question", prompted & ~soReplaceAll, {no}, "colour colour colour colour", 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingDialog dialog;
    // The answers must be waiting before repeatSearch, which asks its questions and uses them up
    // in order during that one call.
    dialog.answers.assign(c.answers.begin(), c.answers.end());
    auto view = MakeEditor("colour colour colour colour");
    ASSERT_TRUE(setSearch("colour", c.options, "color"));
    view->repeatSearch();
    EXPECT_EQ(view->text(), c.expected);
    // The parentheses matter: they make a vector of c.questions equal entries, where braces would
    // list the two values as its elements.
    EXPECT_EQ(dialog.requests, std::vector<int>(static_cast<std::size_t>(c.questions), kRequestReplacePrompt));
    // "All" switches the question off in the stored options.
    EXPECT_EQ((config::settings().SearchFlags & soPromptOnReplace) != 0, c.promptAfterwards);
  }
}

TEST_F(SearchTest, PatternThatDoesNotCompileChangesNothing) {
  // Besides unclosed brackets and groups and a star with nothing to repeat, an empty group and a
  // bar with empty sides are also refused.
  const std::string patterns[] = {"\\\\section\\{[^}", "(ab", "ab)", "*a", "abc(", "()", "|"};
  for (const std::string& p : patterns) {
    SCOPED_TRACE(p);
    RecordingDialog dialog;
    auto view = MakeEditor("\\section{A} ab abc");
    // Selects "ct", which the failed preparation must leave as it is. A search that had run anyway
    // would have moved the selection.
    view->setSelection(3, 5, false);
    // The pattern is refused while it is being prepared, before any search, so the message is
    // already recorded when this call returns.
    EXPECT_FALSE(setSearch(p, soRegularExpression | soReplacing | soReplaceAll, "X"));
    EXPECT_EQ(dialog.requests, std::vector<int>{kRequestBadPattern});
    EXPECT_EQ(Show(*view), "\\se[ct|]ion{A} ab abc");
    // The pattern is gone: a repeated search finds nothing.
    view->repeatSearch();
    // The recorder keeps both messages. The second attempt reports "not found" and does not
    // complain about the pattern again.
    EXPECT_EQ(dialog.requests, (std::vector<int>{kRequestBadPattern, kRequestNotFound}));
    EXPECT_EQ(view->text(), "\\section{A} ab abc");
    EXPECT_FALSE(view->modified);
  }
}

TEST_F(SearchTest, ReplaceAllStopsAtTheSizeLimit) {
  // 65000 bytes of "a "; each "a" becomes "abc", two bytes more, so 259
  // replacements fit (65518 bytes) and the next would pass 65520.
  std::string text;
  while (text.size() < 65000) text += "a ";
  RecordingDialog dialog;
  auto view = MakeEditor(text);
  ASSERT_TRUE(setSearch("a", soReplacing | soReplaceAll, "abc"));
  view->repeatSearch();
  // One message only: the replacement ends at the first occurrence that does not fit and does not
  // go on to try the thousands behind it.
  EXPECT_EQ(dialog.requests, std::vector<int>{kRequestOutOfMemory});
  std::string expected;
  // Each pair "a " of the original has become "abc ", so the changed part is 259 * 4 = 1036 bytes
  // long and the untouched rest starts at 259 * 2 = 518 in the old text: 1036 + 64482 = 65518.
  for (int i = 0; i < 259; ++i) expected += "abc ";
  expected += text.substr(259 * 2);
  ASSERT_EQ(view->textLength(), 65518);
  EXPECT_EQ(view->text(), expected);
  // Offset 1036 is where the 260th "a" begins, the first one left unreplaced.
  EXPECT_EQ(view->cursorPos(), 259 * 4);
  // Nothing half done is left to undo: undo takes back the last whole
  // replacement, redo makes it again, and editing goes on.
  view->undo();
  // The last replacement starts behind 258 finished blocks, at 1032. Undo turns its three bytes
  // back into one, which leaves the other 258 in place.
  EXPECT_EQ(view->text(), std::string(expected).replace(258 * 4, 3, "a"));
  view->redo();
  EXPECT_EQ(view->text(), expected);
  // One byte still fits, so reaching the limit in a replacement does not block smaller edits
  // afterwards.
  view->typeCharacter("z");
  EXPECT_EQ(view->textLength(), 65519);
  view->undo();
  EXPECT_EQ(view->text(), expected);
}

TEST_F(SearchTest, UndoAfterReplaceAllRestoresTheLastReplacement) {
  RecordingDialog dialog;
  auto view = MakeEditor("one two one two");
  ASSERT_TRUE(setSearch("two", soReplacing | soReplaceAll, "2"));
  view->repeatSearch();
  EXPECT_EQ(Show(*view), "one 2 one 2|");
  view->undo();
  // Each replacement is undone on its own: the first "2" stays, and the restored "two" is selected
  // again, as it was when the search had found it.
  EXPECT_EQ(Show(*view), "one 2 one [two|]");
}

}  // namespace
}  // namespace editor
