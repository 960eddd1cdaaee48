// Tests of the message-text table: the loader with the file format and its
// bad inputs, the formatting of texts, and the shipped message file.
#include "config/message_texts.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "support/scratch_directory.h"
#include "support/test_files.h"

namespace {

using config::FormatString;
using config::GetText;
using config::LoadTextFile;
using config::TextAddress;

const std::string kShippedFile = std::string(QB_SOURCE_DIR) + "/data/QUILLBOX.TXT";

// The letter after the first "~" of a text, upper-cased; 0 when there is none.
char HotLetter(const std::string& text) {
  // Only the first "~" counts: "~Y~es" gives 'Y', while a text that ends in its first "~" gives 0.
  // The cast to unsigned char is needed because toupper is undefined for negative char values,
  // which bytes of a UTF-8 letter can be.
  std::size_t mark = text.find('~');
  if (mark == std::string::npos || mark + 1 >= text.size()) return 0;
  return static_cast<char>(std::toupper(static_cast<unsigned char>(text[mark + 1])));
}

// The conversions of a format in order, "s" or "d" each.
std::string Conversions(const std::string& format) {
  std::string kinds;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') continue;
    // Skips flags and width, so "%-4s" counts as "s". A "%" at the very end finds nothing and ends
    // the scan.
    std::size_t j = format.find_first_not_of("-0123456789", i + 1);
    if (j == std::string::npos) break;
    if (format[j] == 's' || format[j] == 'd') kinds += format[j];
    // Continues after the character just examined, so the second "%" of "%%" does not start a
    // conversion; otherwise "%%s" would count as "s".
    i = j;
  }
  return kinds;
}

// Every test starts and ends with the built-in texts only and no hooks.
class MessageTextsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The texts are shared by the whole process, so another test in this binary could have left a
    // file loaded.
    config::UnloadTextFile();
  }
  void TearDown() override {
    config::UnloadTextFile();
    // The hooks set in a test capture its local variables by reference; left in place, they would
    // refer to dead objects in later tests.
    config::SetTextFileNameExpander(nullptr);
    config::SetTextFileLoadedHook(nullptr);
  }

  // Writes a message file of exactly these bytes and returns its path.
  std::string writeFile(const std::string& name, const std::string& bytes) {
    std::string path = scratch_.file(name);
    test_support::WriteFile(path, bytes);
    return path;
  }

  test_support::ScratchDirectory scratch_{"message_texts"};
};

TEST_F(MessageTextsTest, OnlyTheBannerAndThreeErrorTextsExistBeforeAFileIsLoaded) {
  EXPECT_NE(GetText(config::kBannerText).find("Quillbox"), std::string::npos);
  EXPECT_EQ(GetText(41), "Bad option file header.");
  EXPECT_EQ(GetText(47), "%s\r\nLine %d:%s");
  EXPECT_EQ(GetText(57), "Can't find text file.");
  // TextAddress reports a missing text as null, while GetText turns that into an empty string, so
  // both are checked, also for a negative number.
  for (int number : {0, 42, 399, 400, -2}) {
    EXPECT_EQ(TextAddress(number), nullptr) << number;
    EXPECT_EQ(GetText(number), "") << number;
  }
}

TEST_F(MessageTextsTest, EachLineBecomesOneTextWithItsMarksConverted) {
  struct Case {
    const char* what;
    std::string file;
    int number;
    std::string expected;
  };
  const std::string a254(254, 'a');
  // The literal "A\x03" "B" is split because \x03B would be read as one hex escape. The backslash
  // cases show pairs taken from the left: of three, the first two become the line break and the
  // third stays. In the last case byte 255 would be the first half of a two-byte character, so the
  // text stops at 254.
  const Case cases[] = {
      {"caret centres", "A^B\r\n", 0, "A\x03" "B"},
      {"two backslashes break the line", "x\\\\y\r\n", 0, "x\r\ny"},
      {"three backslashes keep the third", "x\\\\\\y\r\n", 0, "x\r\n\\y"},
      {"last line without CR LF", "first\r\nlast", 1, "last"},
      {"LF alone ends a line", "one\ntwo\n", 1, "two"},
      {"a lone CR stays in the text", "a\rb\r\n", 0, "a\rb"},
      {"byte-order mark dropped", "\xEF\xBB\xBFYes\r\n", 0, "Yes"},
      {"255 characters are kept", std::string(255, 'b') + "\r\nnext\r\n", 0, std::string(255, 'b')},
      {"a longer line is cut", std::string(300, 'c') + "\r\nnext\r\n", 0, std::string(255, 'c')},
      {"the line after a long one", std::string(300, 'c') + "\r\nnext\r\n", 1, "next"},
      {"the cut spares a UTF-8 character", a254 + "\xC3\xA4" "b\r\n", 0, a254},
  };
  for (const Case& c : cases) {
    // The assertion must stop the test here: a failed load keeps the earlier texts, so the next
    // check would compare with the previous case's file.
    ASSERT_EQ(LoadTextFile(writeFile("texts.txt", c.file)), 0) << c.what;
    EXPECT_EQ(GetText(c.number), c.expected) << c.what;
  }
}

TEST_F(MessageTextsTest, TextsAfterTheLastLineOfAShortFileAreEmpty) {
  ASSERT_EQ(LoadTextFile(writeFile("short.txt", "~Y~es\r\n~N~o\r\n")), 0);
  EXPECT_EQ(GetText(1), "~N~o");
  // Once a file is loaded, a number past its last line has an address holding an empty string,
  // unlike the null seen before loading.
  ASSERT_NE(TextAddress(2), nullptr);
  EXPECT_EQ(*TextAddress(2), "");
  EXPECT_EQ(GetText(399), "");
  EXPECT_NE(GetText(config::kBannerText), "");
}

TEST_F(MessageTextsTest, AFileThatLeavesAnErrorTextEmptyKeepsTheBuiltInOne) {
  ASSERT_EQ(LoadTextFile(writeFile("short.txt", "~Y~es\r\n")), 0);
  EXPECT_EQ(GetText(47), "%s\r\nLine %d:%s");
  std::string lines;
  // Line i holds text i, so at least 58 lines are needed to reach text 57. Non-empty lines replace
  // the built-in error texts.
  for (int i = 0; i < 60; ++i) lines += "text " + std::to_string(i) + "\r\n";
  ASSERT_EQ(LoadTextFile(writeFile("full.txt", lines)), 0);
  EXPECT_EQ(GetText(47), "text 47");
  EXPECT_EQ(GetText(57), "text 57");
}

TEST_F(MessageTextsTest, AFileOf64KiBOrMoreIsReadUpToItsLastText) {
  std::string lines;
  // Each line stays below the 255 limit. Text 399 starts at byte 81685, beyond what a 16-bit
  // offset can hold, and the 20 lines after it must do no harm.
  for (int i = 0; i < 420; ++i) lines += std::to_string(i) + std::string(200, 'x') + "\r\n";
  ASSERT_GT(lines.size(), 65536u);
  ASSERT_EQ(LoadTextFile(writeFile("large.txt", lines)), 0);
  EXPECT_EQ(GetText(399), "399" + std::string(200, 'x'));
}

TEST_F(MessageTextsTest, AFailedLoadKeepsThePreviousTexts) {
  ASSERT_EQ(LoadTextFile(writeFile("good.txt", "kept\r\n")), 0);
  EXPECT_EQ(LoadTextFile(scratch_.file("missing.txt")), config::kTextFileNotFound);
  // A directory given as the file name must fail like a missing file.
  EXPECT_EQ(LoadTextFile(scratch_.path()), config::kTextFileNotFound);
  EXPECT_EQ(GetText(0), "kept");
}

TEST_F(MessageTextsTest, LoadingAnotherFileReplacesEveryText) {
  ASSERT_EQ(LoadTextFile(writeFile("first.txt", "a\r\nb\r\n")), 0);
  ASSERT_EQ(LoadTextFile(writeFile("second.txt", "c\r\n")), 0);
  EXPECT_EQ(GetText(0), "c");
  // The second file has one line, so text 1 must not survive from the first.
  EXPECT_EQ(GetText(1), "");
}

TEST_F(MessageTextsTest, TheNameIsExpandedAndTheShellIsToldOfEachLoadedFile) {
  std::string path = writeFile("named.txt", "hello\r\n");
  config::SetTextFileNameExpander([&](const std::string& name) {
    return name == "%x" ? path : name;
  });
  int loads = 0;
  config::SetTextFileLoadedHook([&] { ++loads; });
  ASSERT_EQ(LoadTextFile("%x"), 0);
  EXPECT_EQ(GetText(0), "hello");
  // The expander returns "%y" unchanged and no such file exists; the failed load must not call the
  // hook, so the count stays at 1.
  EXPECT_EQ(LoadTextFile("%y"), config::kTextFileNotFound);
  EXPECT_EQ(loads, 1);
}

TEST(FormatStringTest, FormatsArgumentsAndSurvivesTextsThatDoNotFitThem) {
  struct Case {
    std::string format;
    std::vector<config::MessageArg> args;
    std::string expected;
  };
  // Width counts characters, not bytes: the two-byte letter in "%4s" gets three spaces. Zero
  // padding goes after the sign, so -42 in "%05d" gives "-0042". The argument's own type decides
  // how it is printed, whichever conversion names it. A missing argument prints as nothing, and a
  // huge width is held to 255, here 254 spaces and the digit.
  const Case cases[] = {
      {"%s\r\nLine %d:%s", {"Unknown keyword.", 7, "Bogus"}, "Unknown keyword.\r\nLine 7:Bogus"},
      {"[%5d|%-4s|%3s]", {42, "ab", "abcd"}, "[   42|ab  |abcd]"},
      {"%02d:%02d %05d", {9, 5, -42}, "09:05 -0042"},
      {"%4s|", {"\xC3\xA4"}, "   \xC3\xA4|"},
      {"100%% done, 50% off, %x, %", {}, "100% done, 50% off, %x, %"},
      {"%s and %d and %s", {"one"}, "one and  and "},
      {"%s", {"used", "extra"}, "used"},
      {"%s=%d", {12, "text"}, "12=text"},
      {"%999999999999d|", {1}, std::string(254, ' ') + "1|"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatString(c.format, c.args), c.expected) << c.format;
  }
}

TEST(ShippedMessageFileTest, HasOneCrLfLinePerTextOfAtMost255Characters) {
  // Reads the raw bytes because LoadTextFile would hide these faults: it accepts a lone LF and
  // cuts long lines.
  const std::string bytes = test_support::ReadFile(kShippedFile);
  ASSERT_FALSE(bytes.empty()) << kShippedFile;
  // The loop below counts only terminated lines, so an unterminated last one would go unseen.
  ASSERT_TRUE(bytes.ends_with("\r\n"));
  int lines = 0;
  std::size_t start = 0;
  for (std::size_t lf = bytes.find('\n'); lf != std::string::npos; lf = bytes.find('\n', start)) {
    // Also protects the length below: for an empty line ended by LF alone, lf - 1 - start would
    // wrap around.
    ASSERT_TRUE(lf > 0 && bytes[lf - 1] == '\r') << "line " << lines + 1 << " lacks its CR";
    std::string line = bytes.substr(start, lf - 1 - start);
    EXPECT_EQ(line.find('\r'), std::string::npos) << "line " << lines + 1;
    EXPECT_LE(line.size(), config::kMaxTextLength) << "line " << lines + 1;
    ++lines;
    start = lf + 1;
  }
  EXPECT_EQ(lines, config::kLastText + 1);
}

class ShippedTextsTest : public ::testing::Test {
 protected:
  // When this assertion fails, GoogleTest skips the test body, so no test runs against the
  // built-in texts alone.
  void SetUp() override { ASSERT_EQ(LoadTextFile(kShippedFile), 0); }
  void TearDown() override { config::UnloadTextFile(); }
};

TEST_F(ShippedTextsTest, MenusAndCrowdedDialogsHaveUniqueHotLetters) {
  // Texts shown together, where Alt and a letter must reach one control.
  const std::map<std::string, std::vector<int>> groups = {
      {"menu bar", {281, 291, 300, 309, 321, 333}},
      {"File menu", {282, 283, 284, 285, 286, 287, 288, 289, 290}},
      {"Edit menu", {292, 293, 294, 295, 296, 297, 298, 299}},
      {"TeX menu", {301, 302, 303, 304, 305, 306, 307, 308}},
      {"Setup menu", {310, 311, 349, 312, 313, 314, 315, 316, 317, 318, 319, 320}},
      {"Window menu", {322, 323, 324, 325, 326, 327, 328, 329, 330, 331, 332}},
      {"message box", {0, 1, 2}},
      {"editor options",
       {119, 120, 121, 122, 123, 124, 125, 352, 353, 354, 389, 390, 397, 116, 117, 118, 2, 4}},
      {"program entry", {106, 107, 108, 109, 350, 110, 356, 357, 391, 392, 393, 2, 4, 7}},
      {"replace", {69, 62, 63, 355, 64, 65, 67, 2}},
      {"save as", {205, 265, 246, 360, 2, 247, 248, 8, 9}},
      {"programs to save", {239, 116, 118, 89, 90, 91, 92, 101, 98, 289, 100, 2, 4, 9}},
  };
  for (const auto& [name, numbers] : groups) {
    std::map<char, int> owner;
    for (int number : numbers) {
      char letter = HotLetter(GetText(number));
      ASSERT_NE(letter, 0) << name << ": text " << number << " has no hot letter";
      // emplace leaves an existing entry alone, so on a clash it->second is the earlier text with
      // that letter. The map is new for each group, so groups may share letters.
      auto [it, fresh] = owner.emplace(letter, number);
      EXPECT_TRUE(fresh) << name << ": texts " << it->second << " and " << number << " share "
                         << letter;
    }
  }
  // The Tools menu's placeholder entry runs nothing and also names an empty
  // program slot, so it has no hot letter; it must still show something.
  EXPECT_NE(GetText(27), "");
  for (int number = 334; number <= 342; ++number) {
    EXPECT_NE(GetText(number).find('~'), std::string::npos) << "status text " << number;
  }
}

TEST_F(ShippedTextsTest, TextsTakeTheArgumentsTheirCallersPass) {
  // Arguments are matched by position, so a reworded text must keep the order as well as the
  // kinds. Widths are free: "%02d" still counts as "d".
  const std::map<int, std::string> conversions = {
      {47, "sds"}, {39, "sd"},  {250, "sssdddd"}, {30, "s"}, {31, "s"}, {49, "s"},
      {52, "s"},   {59, "s"},   {276, "s"},       {278, "s"}, {394, "s"}, {396, "s"},
      {53, ""},    {54, ""},    {57, ""},         {279, ""}, {41, ""},   {42, ""},
  };
  for (const auto& [number, kinds] : conversions) {
    EXPECT_EQ(Conversions(GetText(number)), kinds) << "text " << number;
  }
  for (int month = 251; month <= 262; ++month) EXPECT_NE(GetText(month), "") << month;
  // The space after the colon tells this text from the built-in one, which proves that the file's
  // line is in use.
  EXPECT_EQ(GetText(47), "%s\r\nLine %d: %s");
}

}  // namespace
