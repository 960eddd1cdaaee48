// The scanner's rules on small logs written for the case, and its
// behaviour on logs that no TeX wrote.

#include "logscan/log_scanner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "logscan_test_support.h"
#include "platform/paths.h"

namespace {

using logscan_test::Found;
using logscan_test::ScanText;

constexpr int kNone = logscan::kNoSourceLine;

// Every log starts with two lines that are not examined.
const std::string kHead = "This is pdfTeX (preloaded format=pdflatex)\n(./ignored.tex entering extended mode\n";

TEST(LogScannerTest, FollowsFilesAndFindsMessagesOfTheExampleLog) {
  std::string log = kHead +
                    "(/text/book.tex\n"
                    "(/text/chap1.tex [1]\n"
                    "Overfull \\hbox (3.2pt too wide) in paragraph at lines 12--15\n"
                    "! Undefined control sequence.\n"
                    "l.17 \\foo\n"
                    "\n"
                    ") (/text/chap2.tex) )\n";
  logscan_test::TextScan scan = ScanText(log, {"/text/book.tex", "/text/chap1.tex", "/text/chap2.tex"});
  // The log itself holds index 0 and the source files follow in the order in which they are
  // opened. Each message's FileIndex points into this list, so chap1.tex is 2 here.
  EXPECT_EQ(scan.state.SourceFiles.names(),
            (std::vector<std::string>{"/log/test.log", "/text/book.tex", "/text/chap1.tex", "/text/chap2.tex"}));
  EXPECT_EQ(scan.messages(), (std::vector<Found>{{4, "/text/chap1.tex", 12}, {5, "/text/chap1.tex", 17}}));
  EXPECT_EQ(scan.state.LogFileIndex, 0);
  EXPECT_TRUE(scan.state.LogScanned);
  EXPECT_FALSE(scan.state.EditRequested);
}

struct RuleCase {
  const char* what;
  std::string log;  // after the two lines that are skipped
  std::vector<Found> messages;
};

// The files of the rule cases, beside the log.
const std::set<std::string> kFiles = {"/log/a.tex", "/log/b.tex", "/log/outline.sty", "/log/my chapter.tex"};

// Each case is scanned into a state of its own, so their order does not matter, and a failed case
// does not keep the later ones from running.
void CheckRuleCases(const std::vector<RuleCase>& cases) {
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ScanText(kHead + c.log, kFiles).messages(), c.messages);
  }
}

TEST(LogScannerTest, RulesForNormalLines) {
  CheckRuleCases({
      {"line numbers of every form", "(./a.tex\nline 12\nat lines 13--15\non input line 14.\nthe line\n",
       {{3, "a.tex", 12}, {4, "a.tex", 13}, {5, "a.tex", 14}, {6, "a.tex", 0}}},
      {"a warning without a line", "(./a.tex\nLaTeX Warning: Reference x undefined.\n", {{3, "a.tex", kNone}}},
      {"an Info names a line but gives no message", "(./a.tex\nPackage foo Info: set up on input line 12.\n", {}},
      {"warnings before the first file give none", "LaTeX Warning: early on input line 1.\n(./a.tex\n", {}},
      {"a ( that opens no file is plain, and so is its )",
       "(./a.tex\n(see below)\n(./b.tex\n(and this\n)\nLaTeX Warning: w on input line 3.\n) x\nline 4\n",
       {{7, "b.tex", 3}, {9, "a.tex", 4}}},
      {"a ) with no file open does nothing", ")))\n(./a.tex\nline 5\n", {{4, "a.tex", 5}}},
      {"the parentheses of a message line are not examined", "(./a.tex\nLaTeX Warning: x (./b.tex\nline 2\n",
       {{3, "a.tex", kNone}, {4, "a.tex", 2}}},
      {"a word holding \"line\" is no line", "(./a.tex\n\\pgf@linewidth=\\dimen12\nunderlined\n", {}},
      {"a file name holding \"line\" opens the file", "(./a.tex (./outline.sty\nLaTeX Warning: w on input line 2.\n",
       {{3, "outline.sty", 2}}},
      {"a name with a blank", "(./my chapter.tex\nline 3\n)\nline 4\n", {{3, "my chapter.tex", 3}}},
      {"the two lines at the top are not examined", "line 1\n", {}},
  });
}

TEST(LogScannerTest, ErrorsAndTheirContext) {
  CheckRuleCases({
      {"an error's source line comes from its l. line",
       "(./a.tex\n! Undefined control sequence.\n<argument> \\foo\n          \nl.7 \\bar\n", {{3, "a.tex", 7}}},
      {"every character up to a blank counts as a digit", "(./a.tex\n! Bad.\nl.1x \\bar\n", {{3, "a.tex", 18}}},
      {"the context is not examined", "(./a.tex\n! Bad.\nl.3 )(\n    ) line 9\n\nline 4\n",
       {{3, "a.tex", 3}, {7, "a.tex", 4}}},
      {"an error in the context starts anew", "(./a.tex\n! Bad.\nl.3 x\n! Worse.\nl.4 y\n",
       {{3, "a.tex", 3}, {5, "a.tex", 4}}},
      {"H at the prompt keeps the context, other answers end it",
       "(./a.tex\n! Bad.\nl.3 x\n? H\nhelp (\n\n! Worse.\nl.4 y\n? \n)\nline 8\n",
       {{3, "a.tex", 3}, {8, "a.tex", 4}}},
      {"Please ends the context", "(./a.tex\n! Bad.\nl.3 x\nPlease type another input file name: b\n(./b.tex\nline 2\n",
       {{3, "a.tex", 3}, {7, "b.tex", 2}}},
      {"an error whose context reaches the terminal names no line",
       "(./a.tex\n! File ended while scanning use of \\x.\n<inserted text> \n\\par\n<*> main.tex\n\n(./b.tex\nline 5\n",
       {{3, "a.tex", kNone}, {9, "b.tex", 5}}},
      {"a LaTeX error whose context never comes names no line",
       "(./a.tex\n! LaTeX Error: Something.\n\n(./b.tex\nline 5\n", {{3, "a.tex", kNone}, {6, "b.tex", 5}}},
      {"a line starting with ! after an error that showed no l. line leaves that error behind",
       "(./a.tex\n! Bad.\n<x>\n!!! note\ntext\nl.5 y\n", {{3, "a.tex", kNone}}},
      {"a line starting with ! that shows no context is no error", "(./a.tex\n!!! Note (\n)\nline 2\n",
       {{5, "a.tex", 2}}},
      {"TeX's last words after a fatal error are no error",
       "(./a.tex\n!pdfTeX error: cannot read image\n ==> Fatal error occurred, no output PDF file produced!\n"
       "!  ==> Fatal error occurred, no output PDF file produced!\n",
       {{3, "a.tex", kNone}}},
      {"an error at the end of a truncated log names no line", "(./a.tex\n! Undefined control sequence.\n<argument> \\foo",
       {{3, "a.tex", kNone}}},
  });
}

TEST(LogScannerTest, TheAnswerEEndsTheScanAtTheAnsweredError) {
  for (const char* answer : {"? E", "? e"}) {
    SCOPED_TRACE(answer);
    std::string log = kHead + "(./a.tex\n! First.\nl.2 x\n? \n! Second.\nl.5 y\n" + answer + "\n! Third.\nl.9 z\n";
    logscan_test::TextScan scan = ScanText(log, kFiles);
    EXPECT_TRUE(scan.state.EditRequested);
    EXPECT_EQ(scan.messages(), (std::vector<Found>{{3, "a.tex", 2}, {6, "a.tex", 5}}));
  }
}

TEST(LogScannerTest, AtMostTwentyOneFilesAreOpenTheInnermostGivesWay) {
  std::set<std::string> files;
  std::string log = kHead;
  for (int i = 1; i <= 25; ++i) {
    std::string name = "/log/f" + std::to_string(i) + ".tex";
    files.insert(name);
    log += "(" + name + "\nline " + std::to_string(i) + "\n";
  }
  // Files 22 to 25 each take over the 21st entry, so the first ) removes f25 and leaves f20 on
  // top. After the 20th ) only f1 is left, and after the 21st no file is open. The 25 closing
  // lines therefore give 20 messages, and the last four ) must do no harm.
  for (int i = 0; i < 25; ++i) log += ")\nline 100\n";
  logscan_test::TextScan scan = ScanText(log, files);
  std::vector<Found> messages = scan.messages();
  ASSERT_EQ(messages.size(), 25u + 20u);
  EXPECT_EQ(messages[20], (Found{43, "f21.tex", 21}));
  EXPECT_EQ(messages[24], (Found{51, "f25.tex", 25}));
  EXPECT_EQ(messages[25].file, "f20.tex") << "closing the 25th file closes the entry that held it";
  EXPECT_EQ(messages.back().file, "f1.tex");
}

// Each engine breaks its lines its own way, told by the log's first line:
// pdfTeX at 79 bytes, XeTeX at 79 characters, LuaTeX before a UTF-8
// character that would reach the width, or a byte late.
TEST(LogScannerTest, EachEngineBreaksLinesItsOwnWay) {
  const std::string pdfTeX = "This is pdfTeX, Version 3.141592653\n**main.tex\n";
  const std::string luaTeX = "This is LuaHBTeX, Version 1.15.0\n**main.tex\n";
  const std::string xeTeX = "This is XeTeX, Version 3.141592653\n**main.tex\n";
  // A warning of `bytes` bytes whose line number TeX moved to the next
  // line: "... on input l" / "ine 7.".
  auto warning = [](std::size_t bytes) { return "LaTeX Warning: " + std::string(bytes - 15 - 11, 'x') + " on input l"; };
  // The text before the x's is 15 bytes and the text after them 11, so 53 x's make 79 bytes and 54
  // make 80.
  const std::string bytes79 = warning(79);
  const std::string bytes80 = warning(80);
  // 79 characters in 99 bytes.
  std::string umlauts = "LaTeX Warning: ";
  // Each ü is two bytes in UTF-8. 15 + 20 + 33 + 11 characters make 79, and the 20 extra bytes
  // make 99, so a width counted in bytes and one counted in characters give different answers.
  for (int i = 0; i < 20; ++i) umlauts += "ü";
  umlauts += std::string(79 - 15 - 20 - 11, 'y') + " on input l";
  // 77 bytes: a two-byte character would reach the width.
  const std::string bytes77 = "LaTeX Warning: " + std::string(77 - 15, 'y');
  struct Case {
    const char* what;
    std::string log;
    std::vector<Found> messages;
  };
  const Case cases[] = {
      {"pdfTeX: 79 bytes go on", pdfTeX + "(./a.tex\n" + bytes79 + "\nine 7.\n", {{3, "a.tex", 7}}},
      {"XeTeX: 79 bytes are a whole line", xeTeX + "(./a.tex\n" + bytes79 + "\nine 7.\n", {{3, "a.tex", 7}}},
      {"LuaTeX: 80 bytes go on", luaTeX + "(./a.tex\n" + bytes80 + "\nine 7.\n", {{3, "a.tex", 7}}},
      {"pdfTeX: 80 bytes are a whole line", pdfTeX + "(./a.tex\n" + bytes80 + "\nine 7.\n", {{3, "a.tex", kNone}}},
      {"XeTeX: 79 characters of more bytes go on", xeTeX + "(./a.tex\n" + umlauts + "\nine 7.\n", {{3, "a.tex", 7}}},
      {"pdfTeX: 79 characters of more bytes are a whole line", pdfTeX + "(./a.tex\n" + umlauts + "\nine 7.\n",
       {{3, "a.tex", kNone}}},
      {"LuaTeX: 77 bytes go on before a two-byte character", luaTeX + "(./a.tex\n" + bytes77 + "\nü on input line 8.\n",
       {{3, "a.tex", 8}}},
      {"pdfTeX: 77 bytes before a two-byte character are a whole line",
       pdfTeX + "(./a.tex\n" + bytes77 + "\nü on input line 8.\n", {{3, "a.tex", kNone}, {4, "a.tex", 8}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ScanText(c.log, {"/log/a.tex"}).messages(), c.messages);
  }
}

// Names and lines that the words "line" and "Warning" stand in without
// making a message; LuaTeX's quoted names; LaTeX's announcements; the
// backends' warnings; the file LuaTeX names after E.
TEST(LogScannerTest, WordsInNamesQuotedNamesAndEditRequests) {
  const std::string luaTeX = "This is LuaHBTeX, Version 1.15.0\n**main.tex\n";
  const std::string longName = "./" + std::string(70, 'd') + " dir/part.tex";  // broken inside the quotes
  const std::string quoted = "(\"" + longName + "\"";
  const std::set<std::string> files = {"/log/a.tex", "/log/my line notes.tex", "/log/Warning_x.tex",
                                       "/log/" + longName.substr(2), "/log/b.tex"};
  struct Case {
    const char* what;
    std::string log;
    std::vector<Found> messages;
    bool editRequested = false;
  };
  const Case cases[] = {
      {"a name with line between blanks opens its file",
       kHead + "(./a.tex (./my line notes.tex\nLaTeX Warning: w on input line 2.\n)\n",
       {{3, "my line notes.tex", 2}}},
      {"a name holding Warning_ opens its file", kHead + "(./a.tex (./Warning_x.tex\nline 3\n)\n",
       {{3, "Warning_x.tex", 3}}},
      {"a quoted name broken by the margin", luaTeX + "(./a.tex " + quoted.substr(0, 70) + "\n" + quoted.substr(70) +
                                                 "\n! Undefined control sequence.\nl.2 \\foo\n\n",
       {{4, longName.substr(2), 2}}},
      {"an announcement is no message", kHead + "(./a.tex\nPackage: lineno 2023/01/19 line numbers on paragraphs\n", {}},
      {"LuaTeX's backend warning", luaTeX + "(./a.tex\nwarning  (pdf backend): ignoring duplicate destination\n",
       {{3, "a.tex", kNone}}},
      {"the file LuaTeX names after E is the error's",
       luaTeX + "(./a.tex (./b.tex\n! Undefined control sequence.\nl.4 \\foo\n         \n? E\n"
                "You want to edit file ./a.tex at line 9\n",
       {{3, "a.tex", 9}},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    logscan_test::TextScan scan = ScanText(c.log, files);
    EXPECT_EQ(scan.messages(), c.messages);
    EXPECT_EQ(scan.state.EditRequested, c.editRequested);
  }
}

TEST(LogScannerTest, TheWidthsOfBrokenLinesCanBeChosen) {
  std::string name = "./" + std::string(95, 'n') + ".tex";  // "(" + name is 102 bytes
  std::string log = kHead + "(" + name.substr(0, 99) + "\n" + name.substr(99) + "\nline 3\n";
  std::set<std::string> files = {"/log/" + name.substr(2)};
  logscan::ScanOptions hundred;
  hundred.wrapWidths = {100};
  EXPECT_EQ(ScanText(log, files, hundred).messages().size(), 1u);
  EXPECT_TRUE(ScanText(log, files).messages().empty()) << "79 and 250 do not break it";
}

TEST(LogScannerTest, CarriageReturnsMakeNoDifference) {
  std::string log = kHead + "(./a.tex\n! Bad.\nl.3 x\n\n(./b.tex\nLaTeX Warning: w on input line 4.\n) )\n";
  std::string crlf;
  for (char c : log) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  EXPECT_EQ(ScanText(crlf, kFiles).messages(), ScanText(log, kFiles).messages());
  // Two empty lists would be equal as well, so the count shows that the messages were really
  // found.
  EXPECT_EQ(ScanText(crlf, kFiles).messages().size(), 2u);
}

TEST(LogScannerTest, MessagesOutsideFilesAreKeptWhenAsked) {
  std::string log = kHead + "LaTeX Warning: early.\n! I can't find file `x'.\n<*> x\n\nline 4\n";
  logscan::ScanOptions keep;
  keep.keepMessagesOutsideFiles = true;
  EXPECT_EQ(ScanText(log, kFiles, keep).messages(),
            (std::vector<Found>{{2, "test.log", kNone}, {3, "test.log", kNone}}))
      << "errors and warnings only, with the log as their file";
  EXPECT_TRUE(ScanText(log, kFiles).messages().empty());
}

// A log that grows while it is read, or stops in the middle of a line,
// gives what was there; the scan does not wait for more.
class TrickleBytes : public logscan::LogBytes {
 public:
  explicit TrickleBytes(std::string_view text) : text_(text) {}
  // Hands out at most 7 bytes a call, so words, names and line ends are split between reads. It
  // returns 0 once the text is used up. The object holds only a view, so the text must outlive it.
  std::size_t read(std::span<char> into) override {
    std::size_t count = std::min<std::size_t>({into.size(), text_.size(), 7});
    std::copy_n(text_.data(), count, into.data());
    text_.remove_prefix(count);
    return count;
  }

 private:
  std::string_view text_;
};

TEST(LogScannerTest, ALogCutAnywhereGivesWhatItHolds) {
  std::string log = kHead + "(./a.tex\nLaTeX Warning: w on input line 2.\n(./b.tex\n! Bad.\nl.3 x\n\n) line 6";
  // Every prefix is tried, from the empty log to the whole one. The expected messages come from
  // the same prefix given as one text, since a cut may take away a line number or half a name.
  for (std::size_t cut = 0; cut <= log.size(); ++cut) {
    SCOPED_TRACE("cut at " + std::to_string(cut));
    std::string prefix = log.substr(0, cut);
    logscan_test::TextScan whole = ScanText(prefix, kFiles);
    logscan::LogState trickled;
    logscan::ScanOptions options;
    // The same rule for files as in ScanText, so a difference between the two scans can only come
    // from how the bytes arrive.
    options.fileExists = [](const std::string& path) { return kFiles.count(platform::FullPath(path)) > 0; };
    TrickleBytes bytes(prefix);
    logscan::ScanLogBytes(bytes, "/log/test.log", "", trickled, options);
    EXPECT_EQ(logscan_test::Messages(trickled, "/log"), whole.messages());
    EXPECT_LE(whole.messages().size(), 3u);
  }
  EXPECT_EQ(ScanText(log, kFiles).messages().back(), (Found{8, "b.tex", 6})) << "the last line has no line end";
}

TEST(LogScannerTest, AFileThatVanishesWhileTheLogIsReadKeepsItsFirstAnswer) {
  int asked = 0;
  logscan::ScanOptions options;
  options.fileExists = [&asked](const std::string& path) { return path.ends_with("/a.tex") && ++asked == 1; };
  logscan::LogState state;
  std::string log = kHead + "(./a.tex\nline 1\n)\n(./a.tex\nline 2\n)\n";
  logscan::TextLogBytes bytes(log);
  logscan::ScanLogBytes(bytes, "/log/test.log", "", state, options);
  EXPECT_EQ(logscan_test::Messages(state, "/log"), (std::vector<Found>{{3, "a.tex", 1}, {6, "a.tex", 2}}));
  EXPECT_EQ(asked, 1);
}

// Logs that no TeX wrote: the scan ends, the results stay consistent.
void CheckSane(const std::string& what, const std::string& log) {
  SCOPED_TRACE(what);
  logscan_test::TextScan scan = ScanText(log, kFiles);
  int previous = -1;
  for (const logscan::LogMessage& message : scan.state.MessageList) {
    EXPECT_GE(message.FileIndex, 0);
    EXPECT_LT(message.FileIndex, scan.state.SourceFiles.size());
    EXPECT_GT(message.LogLine, previous);
    previous = message.LogLine;
  }
}

TEST(LogScannerTest, BadLogsEndWithoutHarm) {
  // The seed is fixed and the engine is used without a distribution, so the bytes are the same on
  // every run and with every standard library.
  std::mt19937 random(12);
  std::string binary;
  for (int i = 0; i < 200000; ++i) binary += static_cast<char>(random() % 256);
  std::string parentheses;
  for (int i = 0; i < 5000; ++i) parentheses += i % 3 ? "(./a.tex " : "((((";
  std::string closes(100000, ')');
  std::string longLine = "(./a.tex " + std::string(300000, 'x') + " line 4 (((";
  std::string brokenName = "(./";
  for (int i = 0; i < 200; ++i) brokenName += std::string(78, 'n') + "\n";
  std::string errors;
  for (int i = 0; i < 3000; ++i) errors += "! LaTeX Error: x.\n\n";
  std::string warnings = "(./a.tex\n";
  for (int i = 0; i < 3000; ++i) warnings += "Package p Warning: x\n(p)                on input line 1.\n";
  CheckSane("random bytes", kHead + binary);
  CheckSane("random bytes after a file", kHead + "(./a.tex\n" + binary);
  CheckSane("unbalanced opening parentheses", kHead + parentheses + "\nline 1\n");
  CheckSane("unbalanced closing parentheses", kHead + "(./a.tex\n" + closes + "\nline 1\n");
  CheckSane("a line of 300000 bytes", kHead + longLine + "\nline 5\n");
  CheckSane("a name broken over 200 lines", kHead + brokenName + ".tex\nline 1\n");
  CheckSane("errors without end", kHead + "(./a.tex\n" + errors);
  CheckSane("warnings without end", kHead + warnings);
  // The zero byte is added as a string of length 1, because one inside the literal would end it
  // there.
  CheckSane("zero bytes", kHead + "(./a" + std::string(1, '\0') + ".tex\nline 1\n");
  // Without the head, the first line is empty too and names no engine.
  CheckSane("only line ends", std::string(100000, '\n'));
  CheckSane("empty", "");
}

TEST(LogScannerTest, ALogThatCannotBeOpenedLeavesNoLogFile) {
  logscan::LogState state;
  // A message left from an earlier scan, to show that a failed scan also clears the list. The log
  // counts as scanned even so: LogFileIndex is -1, but the log's name still stands at index 0 of
  // SourceFiles.
  state.MessageList.push_back({1, 1, 1});
  EXPECT_FALSE(logscan::ScanLogFile("/nonexistent/dir/main.log", "", state, {}));
  EXPECT_EQ(state.LogFileIndex, -1);
  EXPECT_TRUE(state.LogScanned);
  EXPECT_TRUE(state.MessageList.empty());
  EXPECT_EQ(state.SourceFiles.at(0), "/nonexistent/dir/main.log");
}

}  // namespace
