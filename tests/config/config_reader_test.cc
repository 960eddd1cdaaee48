/*
 * Feeds small configuration texts to the reader and checks what comes out: the settings, the error
 * text number and line, the reported messages and the change masks. Most tests go through
 * ReadText, which starts from fresh settings with a palette of four entries; those that need the
 * open stream, a file on disk or the installed hooks call the reader directly. Two large tables
 * carry the bulk of the rules, one for refused texts and one for stored values. The message texts
 * and the installed hooks belong to the whole process, so a test that changes them clears them
 * again before it ends.
 */
#include "config/config_reader.h"

#include <gtest/gtest.h>

#include <iterator>
#include <functional>
#include <sstream>
#include <string>

#include "config/message_texts.h"
#include "config_test_support.h"
#include "support/scratch_directory.h"
#include "support/test_files.h"

namespace {

using config::Settings;
using config_test::ReadText;

const std::string kHeader = "[Quillbox V2.7]\n";

// One text that must be refused. The text is a std::string because the table joins kHeader with
// literals, and errorLine counts from 1 with the header line included.
struct ErrorCase {
  const char* what;
  std::string text;
  int errorText;
  int errorLine;
};

TEST(ConfigReaderTest, ErrorsGiveTheirTextAndLine) {
  // The numbers follow the kind of error: 41 for a first line that is not the version header, 42
  // for a keyword that is not known, 43 for a known key in the wrong place, 45 for a bad macro
  // key, 46 for a bad number, 57 for a message file that cannot be had and 103 for a value or line
  // that is too long. A new kind of error needs its own row here.
  const ErrorCase cases[] = {
      {"empty file", "", 41, 1},
      {"section header first", "[Directories]\nTeXDir=/x\n", 41, 1},
      {"header not at line start", " [Quillbox V2.7]\n", 41, 1},
      {"key before any section", kHeader + "TeXDir=/x\n", 43, 2},
      {"sub-key without entry", kHeader + "[Programs]\n Program=x\n", 43, 3},
      {"unknown keyword", kHeader + "[Directories]\nTeXPath=/x\n", 42, 3},
      {"second version header", kHeader + "[Editor]\n[Quillbox V2.6]\n", 42, 3},
      {"key of another section", kHeader + "[Editor]\nTeXDir=/x\n", 43, 3},
      {"sub-key after one-line entry",
       kHeader + "[Programs]\nTool A=run x\n Program=y\n", 43, 4},
      {"format sub-key in programs", kHeader + "[Programs]\nTool A=\n Filename=x\n", 43, 4},
      {"program sub-key in formats", kHeader + "[Formats]\nFormat F=\n Flags=1\n", 43, 4},
      {"macro key without digit", kHeader + "[Editor]\nKeyA=x\n", 45, 3},
      {"macro key with space", kHeader + "[Editor]\nKey5 =x\n", 45, 3},
      {"macro key alone", kHeader + "[Editor]\nKey\n", 45, 3},
      {"space before digits", kHeader + "[Video]\nScreenMode= 3\n", 46, 3},
      {"space after digits", kHeader + "[Video]\nShadow=1 \n", 46, 3},
      {"no digits", kHeader + "[Video]\nShadow=\n", 46, 3},
      {"minus only", kHeader + "[Video]\nShadow=-\n", 46, 3},
      {"hex number", kHeader + "[Editor]\nEditorFlags=0x20\n", 46, 3},
      {"bad sub-key number", kHeader + "[Programs]\nTool A=\n Flags=1.5\n", 46, 4},
      {"bad hints", kHeader + "[Formats]\nFormat F=\n Hints=+1\n", 46, 4},
      {"missing message file", kHeader + "[Language]\nTextfile=/nonexistent/quillbox.txt\n", 57, 3},
      {"skipped lines are counted", kHeader + "; comment\n\n\x1A\n[Editor]\nBogus\n", 42, 6},
      {"environment lines are counted",
       kHeader + "[Environments]\nEnvironment E\nA=1\nB=2\n\nBogus=1\n", 42, 7},
      {"CR LF lines", "[Quillbox V2.7]\r\n[Video]\r\nShadow=x\r\n", 46, 3},
      // A name longer than any the system takes is refused, not cut.
      {"directory too long", kHeader + "[Directories]\nTeXDir=/" + std::string(4095, 'd') + "\n", 103, 3},
      {"program field too long",
       kHeader + "[Programs]\nTool A=<,,/" + std::string(4095, 'w') + "> run x\n", 103, 3},
      {"sub-key too long", kHeader + "[Programs]\nTool A=\n CmdLine=" + std::string(4096, 'c') + "\n", 103, 4},
      {"format file too long", kHeader + "[Formats]\nFormat F=" + std::string(4096, 'f') + " -x\n", 103, 3},
      {"macro too long", kHeader + "[Editor]\nKey1=" + std::string(4096, 'm') + "\n", 103, 3},
      {"line longer than any entry",
       kHeader + "[Directories]\n;" + std::string(config::kMaxConfigLineLength, 'x') + "\nBogus\n", 103, 3},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto reading = ReadText(c.text);
    EXPECT_EQ(reading.result.errorText, c.errorText);
    EXPECT_EQ(reading.result.errorLine, c.errorLine);
    // One error gives one message: reading ends at the first, so later lines cannot add more.
    EXPECT_EQ(reading.messages.size(), 1u);
  }
}

TEST(ConfigReaderTest, ErrorMessageNamesTextLineAndLineContents) {
  auto reading = ReadText(kHeader + "[Editor]\nKey5 =x\n");
  ASSERT_EQ(reading.messages.size(), 1u);
  EXPECT_EQ(reading.messages[0],
            config::FormatText(47, {config::GetText(45), 3, "Key5 =x"}));
  auto header = ReadText("[Editor]\n");
  ASSERT_EQ(header.messages.size(), 1u);
  EXPECT_EQ(header.messages[0], "Bad option file header.\r\nLine 1:[Editor]");
}

TEST(ConfigReaderTest, ReadingStopsAtTheFirstErrorKeepingWhatCameBefore) {
  // "Bogus" sits between two good keys: the one before it must be stored and the one after it must
  // not, so an error leaves the settings partly changed rather than undone.
  auto reading = ReadText(kHeader + "[Directories]\nTeXDir=/a\nBogus\nPathList=/b\n");
  EXPECT_EQ(reading.result.errorText, 42);
  EXPECT_EQ(reading.settings.TeXDir, "/a");
  EXPECT_TRUE(reading.settings.PathList.empty());
}

// One text that must be read without error. The check is a std::function so that it can capture
// the long strings of the test; they are locals of the same function and outlive the loop that
// runs the checks.
struct ValueCase {
  const char* what;
  std::string text;
  std::function<void(const Settings&)> check;
};

TEST(ConfigReaderTest, ValuesAreStoredByKind) {
  const std::string longValue(100, 'x');
  // The slash counts too, so this is exactly kCapacity characters, the longest name that must be
  // kept whole. The 4096 characters used in the error table are already refused.
  const std::string longName = "/" + std::string(config::Path::kCapacity - 1, 'n');
  // Numbers are stored modulo the width of their field and do not give an error when they are out
  // of range: -1 becomes 65535, 70000 becomes 70000 - 65536 = 4464, and 257 in a one-byte field
  // becomes 1.
  const ValueCase cases[] = {
      {"header with trailing text", "[Quillbox V2.7] anything\n[Video]\nShadow=2\n",
       [](const Settings& s) { EXPECT_EQ(s.Shadow, 2); }},
      {"keys ignore case", kHeader + "[editor]\neditorflags=5\n",
       [](const Settings& s) { EXPECT_EQ(s.EditorFlags, 5); }},
      {"header with a comment", kHeader + "[Editor] the editor\nSearchFlags=3\n",
       [](const Settings& s) { EXPECT_EQ(s.SearchFlags, 3); }},
      {"leading spaces skipped, trailing kept", kHeader + "[Directories]\nTeXDir=  /tex/ \n",
       [](const Settings& s) { EXPECT_EQ(s.TeXDir, "/tex/ "); }},
      {"names kept whole", kHeader + "[Directories]\nTempDir=" + longName + "\nMFjobFile=" + longValue + "\n",
       [&](const Settings& s) {
         // Both values come back uncut. The limit depends on the key: the same 100 characters
         // given to ScanLines are cut to five.
         EXPECT_EQ(s.TempDir, longName);
         EXPECT_EQ(s.MFjobFile, longValue);
       }},
      {"a program entry of the longest names on one line",
       kHeader + "[Programs]\nTool A=<," + longName + "," + longName + "> " + longName + " " + longName + "\n",
       [&](const Settings& s) {
         // Four names of full length share one line here, so the limit on a line must leave room
         // for all of them together with the key and the separators.
         ASSERT_EQ(s.ToolList.size(), 1);
         EXPECT_EQ(s.ToolList.at(0)->Logfile, longName);
         EXPECT_EQ(s.ToolList.at(0)->WorkDir, longName);
         EXPECT_EQ(s.ToolList.at(0)->Program, longName);
         EXPECT_EQ(s.ToolList.at(0)->CmdLine, longName);
       }},
      {"short string cut", kHeader + "[Formats]\nScanLines=" + longValue + "\n",
       [&](const Settings& s) { EXPECT_EQ(s.ScanLines, longValue.substr(0, 5)); }},
      {"pipe name", kHeader + "[Directories]\nOS/2-Pipe=/pipe/vantor\n",
       [](const Settings& s) { EXPECT_EQ(s.OS2Pipe, "/pipe/vantor"); }},
      {"drive letter accepted, one drive kept",
       kHeader + "[Directories]\nTeXDir=/usr/share/texlive\nVarnikdrive=C\n",
       [](const Settings& s) { EXPECT_EQ(s.TeXDir, "/usr/share/texlive"); }},
      {"drive letter of two characters ignored",
       kHeader + "[Directories]\nTeXDir=c:/tex\nVarnikdrive=dd\n",
       [](const Settings& s) { EXPECT_EQ(s.TeXDir, "c:/tex"); }},
      {"negative number wraps", kHeader + "[Video]\nShadow=-1\n",
       [](const Settings& s) { EXPECT_EQ(s.Shadow, 65535); }},
      {"large number wraps", kHeader + "[Video]\nMouseDoubleDelay=70000\n",
       [](const Settings& s) { EXPECT_EQ(s.MouseDoubleDelay, 70000 - 65536); }},
      {"byte target takes the low byte", kHeader + "[Video]\nMouseReverse=257\n",
       [](const Settings& s) { EXPECT_EQ(s.MouseReverse, 1); }},
      {"macro", kHeader + "[Editor]\nKey5=  \\begin{} \n",
       [](const Settings& s) { EXPECT_EQ(s.EditorMacros[5], "\\begin{} "); }},
      {"ignored key", kHeader + "[Output]\nDefaultPrintMode=whatever\n[Video]\nShadow=0\n",
       [](const Settings& s) { EXPECT_EQ(s.Shadow, 0); }},
      {"colours: pairs into entries, odd digit dropped", kHeader + "[Video]\nColors=1f2E3\n",
       [](const Settings& s) {
         // The digits pair up as 1f and 2E; the last 3 has no partner and is dropped. The two
         // entries that the value does not reach stay at 0x07.
         EXPECT_EQ(s.Colors, (std::vector<std::uint8_t>{0x1F, 0x2E, 0x07, 0x07}));
       }},
      {"colours: palette keeps its length", kHeader + "[Video]\nColors=0102030405060708\n",
       [](const Settings& s) {
         // Eight pairs meet a palette of four entries. The reader fills the entries that exist and
         // never adds any, so the caller decides the size before reading.
         EXPECT_EQ(s.Colors, (std::vector<std::uint8_t>{1, 2, 3, 4}));
       }},
      {"colours: stop at a non-hex pair", kHeader + "[Video]\nColors=11zz33\n",
       [](const Settings& s) {
         // Reading the value ends at "zz". The 33 behind it is a good pair but is not stored, and
         // this is not an error.
         EXPECT_EQ(s.Colors, (std::vector<std::uint8_t>{0x11, 0x07, 0x07, 0x07}));
       }},
      {"empty message file name loads nothing", kHeader + "[Language]\nTextfile=\nHelpfile=h\n",
       [](const Settings& s) { EXPECT_EQ(s.Helpfile, "h"); }},
      {"syntax characters", kHeader + "[Editor]\nSyntaxChars=ab|\\48|\\\\\\|\n",
       [](const Settings& s) {
         // Bars separate the groups, and the class is the number of the group times 0x10: "ab" is
         // group 0, the decimal escape \48 is the character 0 in group 1, and the escaped
         // backslash and bar are group 2. A character that is not named, such as c, gets 0xA0.
         EXPECT_EQ(s.CharClassTable['a'], 0x00);
         EXPECT_EQ(s.CharClassTable['0'], 0x10);
         EXPECT_EQ(s.CharClassTable['\\'], 0x20);
         EXPECT_EQ(s.CharClassTable['|'], 0x20);
         EXPECT_EQ(s.CharClassTable['c'], 0xA0);
         // Reading this key leaves the change mask alone, unlike a macro key of the same section.
         EXPECT_EQ(s.ChangedSections, 0);
       }},
      {"one-line program entry", kHeader + "[Programs]\nTeXprg TeX=tex  -ini  %s \n",
       [](const Settings& s) {
         // The first word is the program. The blanks behind it are skipped, but blanks inside and
         // at the end of the command line are kept. Without an angle group WorkDir gets "%Pp".
         const config::ProgramEntry* e = s.ProgramSlots.at(config::kSlotTeXprg);
         ASSERT_NE(e, nullptr);
         EXPECT_EQ(e->Name, "TeX");
         EXPECT_EQ(e->Program, "tex");
         EXPECT_EQ(e->CmdLine, "-ini  %s ");
         EXPECT_EQ(e->WorkDir, "%Pp");
         EXPECT_EQ(e->Kind, config::kKindTeXprg);
       }},
      {"block entry named after the key", kHeader + "[Programs]\nEditor Foo=\n Program=vi\n",
       [](const Settings& s) {
         // Nothing behind the "=" opens a block: the indented lines that follow fill the entry,
         // and its name comes from the key line.
         const config::ProgramEntry* e = s.ProgramSlots.at(config::kSlotEditor);
         ASSERT_NE(e, nullptr);
         EXPECT_EQ(e->Name, "Foo");
         EXPECT_EQ(e->Program, "vi");
       }},
      {"angle group in a V2.7 file",
       kHeader + "[Programs]\nEditor E=<env,edit.log>ed.exe %e\n",
       [](const Settings& s) {
         // A V2.7 group has three fields parted by commas. This one has a single comma, so the
         // second field finds no end and takes the rest of the line, ">" included. The fields
         // after it are left empty, and WorkDir does not get its "%Pp" either. Only the older
         // headers split such a group at the ">".
         const config::ProgramEntry* e = s.ProgramSlots.at(config::kSlotEditor);
         ASSERT_NE(e, nullptr);
         EXPECT_EQ(e->Environment, "env");
         EXPECT_EQ(e->Logfile, "edit.log>ed.exe %e");
         EXPECT_EQ(e->WorkDir, "");
         EXPECT_EQ(e->Program, "");
         EXPECT_EQ(e->CmdLine, "");
       }},
      {"sub-keys in any order", kHeader + "[Programs]\nShell Sh=\n Flags=-2\n CmdLine= -i\n",
       [](const Settings& s) {
         // The flags wrap as other numbers do: -2 is 65536 - 2 = 0xFFFE. A block need not name a
         // program for the entry to be kept.
         const config::ProgramEntry* e = s.ProgramSlots.at(config::kSlotShell);
         ASSERT_NE(e, nullptr);
         EXPECT_EQ(e->Flags, 0xFFFE);
         EXPECT_EQ(e->CmdLine, "-i");
       }},
      {"one-line format entry, current", kHeader + "[Formats]\nFormat LaTeX=lplain -x<\n",
       [](const Settings& s) {
         // A "<" at the end of the options marks the current format. It is taken off before the
         // options are stored, and CurrentFormat becomes the index of the entry.
         ASSERT_EQ(s.FormatList.size(), 1);
         EXPECT_EQ(s.FormatList.at(0)->Filename, "lplain");
         EXPECT_EQ(s.FormatList.at(0)->Options, "-x");
         EXPECT_EQ(s.CurrentFormat, 0);
       }},
      {"one-line format options skip leading blanks as the block form does",
       kHeader + "[Formats]\nFormat L=  lplain   -x\n",
       [](const Settings& s) {
         // The value starts with a blank, so the file name before the first blank is empty and
         // everything behind the leading blanks is options, with the inner blanks kept.
         ASSERT_EQ(s.FormatList.size(), 1);
         EXPECT_EQ(s.FormatList.at(0)->Filename, "");
         EXPECT_EQ(s.FormatList.at(0)->Options, "lplain   -x");
       }},
      {"current marker in a format block",
       kHeader + "[Formats]\nFormat A=a\nFormat B=\n Options=-x<\n Hints=3\n",
       [](const Settings& s) {
         // The marker works in a block too and does not end it, since the Hints line after it
         // still reaches the same entry. Format B is the second one, so the index is 1.
         ASSERT_EQ(s.FormatList.size(), 2);
         EXPECT_EQ(s.FormatList.at(1)->Options, "-x");
         EXPECT_EQ(s.FormatList.at(1)->Hints, 3);
         EXPECT_EQ(s.CurrentFormat, 1);
       }},
      {"one-line program fields skip leading blanks as the block form does",
       kHeader + "[Programs]\nTool T=< e, log, dir> prog args\n",
       [](const Settings& s) {
         // The blank after "<" and after each comma is no part of the field that follows it.
         ASSERT_EQ(s.ToolList.size(), 1);
         const config::ProgramEntry& tool = *s.ToolList.at(0);
         EXPECT_EQ(tool.Environment, "e");
         EXPECT_EQ(tool.Logfile, "log");
         EXPECT_EQ(tool.WorkDir, "dir");
         EXPECT_EQ(tool.Program, "prog");
         EXPECT_EQ(tool.CmdLine, "args");
       }},
      {"environment block taken literally",
       kHeader + "[Environments]\nEnvironment  TeX\nA=1\n;B=2\n[Programs]\n\n[Video]\nShadow=0\n",
       [](const Settings& s) {
         // Up to the blank line everything is text, even what looks like a comment or a section.
         // The lines are joined with CR LF, with none after the last. Shadow=0 differs from the
         // default of 1 and so proves that normal reading goes on after the block.
         ASSERT_EQ(s.EnvironmentList.size(), 1);
         EXPECT_EQ(s.EnvironmentList.at(0)->Name, "TeX");
         EXPECT_EQ(s.EnvironmentList.at(0)->Text, "A=1\r\n;B=2\r\n[Programs]");
         EXPECT_EQ(s.Shadow, 0);
       }},
      {"environment text cut at 255, later lines dropped",
       kHeader + "[Environments]\nEnvironment E\n" + std::string(200, 'a') + "\n" +
           std::string(100, 'b') + "\nC=1\n\n[Video]\nShadow=0\n",
       [](const Settings& s) {
         // The limit counts the line break: 200 letters and CR LF make 202, which leaves 53 of the
         // next 100. "C=1" finds no room and is dropped, yet the block still runs to its blank
         // line.
         ASSERT_EQ(s.EnvironmentList.size(), 1);
         EXPECT_EQ(s.EnvironmentList.at(0)->Text,
                   std::string(200, 'a') + "\r\n" + std::string(53, 'b'));
         EXPECT_EQ(s.Shadow, 0);
       }},
  };
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto reading = ReadText(c.text);
    EXPECT_EQ(reading.result.errorText, 0);
    // The streamed part is evaluated only when the check fails, and then there is a first message
    // to show; on success the index is not touched.
    EXPECT_TRUE(reading.messages.empty()) << reading.messages[0];
    c.check(reading.settings);
  }
}

TEST(ConfigReaderTest, EntriesAreReplacedByName) {
  // A repeated name replaces the entry in its old position, so the second "Tool A" changes index 0
  // and not the order. Names compare with case, which makes "a" a third tool.
  auto reading = ReadText(kHeader +
                          "[Programs]\n"
                          "Tool A=a 1\nTool B=b\nTool A=a 2\nTool a=lower\n"
                          "Printer P=p\nFinalPrinter F=f\nPrinter Q=q\nPrinter F=f2\n");
  const Settings& s = reading.settings;
  ASSERT_EQ(s.ToolList.size(), 3);
  EXPECT_EQ(s.ToolList.at(0)->Name, "A");
  EXPECT_EQ(s.ToolList.at(0)->CmdLine, "2");
  EXPECT_EQ(s.ToolList.at(1)->Name, "B");
  EXPECT_EQ(s.ToolList.at(2)->Name, "a");
  ASSERT_EQ(s.PrinterList.size(), 3);
  // FinalPrinter makes F current at index 1. The later plain "Printer F" replaces the entry but
  // leaves the index, and both keys store the same kind.
  EXPECT_EQ(s.CurrentPrinter, 1);
  EXPECT_EQ(s.PrinterList.at(1)->Program, "f2");
  EXPECT_EQ(s.PrinterList.at(1)->Kind, config::kKindPrinter);
  // Four Tool lines were read, so the replaced one counts as well, though only three tools remain.
  EXPECT_EQ(reading.refreshes, 4);  // once per tool
}

TEST(ConfigReaderTest, ReadingSetsChangeMasks) {
  auto reading = ReadText(kHeader +
                          "[Directories]\nTeXDir=/t\n[Formats]\nUseBigTeX=1\nFormat F=f\n"
                          "[Environments]\nEnvironment E\n\n[Editor]\nKey1=x\n"
                          "[Video]\nShadow=1\n[Language]\nHelpfile=h\n"
                          "[Programs]\nBibTeX B=bibtex\nTool T=t\nDraftPrinter D=d\n");
  // Both masks are compared as a whole, so a bit set by mistake fails just as a forgotten one
  // does.
  EXPECT_EQ(reading.settings.ChangedSections, 0x00F7);
  EXPECT_EQ(reading.settings.ChangedPrograms, 0x0610);
}

TEST(ConfigReaderTest, OldHeadersConvertEditorFlagsAndAngleGroups) {
  auto old25 = ReadText(test_support::ReadFile(config_test::FixturePath("old_v25.cfg")));
  ASSERT_EQ(old25.result.errorText, 0);
  // 4660 is 0x1234: the low byte was the search options.
  EXPECT_EQ(old25.settings.EditorFlags, 0x1212);
  EXPECT_EQ(old25.settings.SearchFlags, 0x0034);
  // Under the V2.5 header the group is split at its ">", and WorkDir gets "%Pp" as it does for an
  // entry without a group.
  const config::ProgramEntry* editor = old25.settings.ProgramSlots.at(config::kSlotEditor);
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->Environment, "env");
  EXPECT_EQ(editor->Logfile, "edit.log");
  EXPECT_EQ(editor->WorkDir, "%Pp");
  EXPECT_EQ(editor->Program, "ed.exe");
  EXPECT_EQ(editor->CmdLine, "%e");
  ASSERT_EQ(old25.settings.ToolList.size(), 1);
  EXPECT_EQ(old25.settings.ToolList.at(0)->Environment, "");
  EXPECT_EQ(old25.settings.ToolList.at(0)->Logfile, "run.log");
  EXPECT_EQ(old25.settings.ToolList.at(0)->CmdLine, "-v %s");

  Settings start;
  // A high byte that is not zero shows that the conversion replaces only the low byte of
  // SearchFlags: 0xAB00 becomes 0xAB34.
  start.SearchFlags = 0xAB00;
  auto old26 = config_test::ReadTextInto(test_support::ReadFile(config_test::FixturePath("old_v26.cfg")), start);
  ASSERT_EQ(old26.result.errorText, 0);
  EXPECT_EQ(old26.settings.SearchFlags, 0xAB34);
  const config::ProgramEntry* tool = old26.settings.ToolList.at(0);
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(tool->Environment, "env");
  EXPECT_EQ(tool->Logfile, "log");
  EXPECT_EQ(tool->WorkDir, "dir");
  EXPECT_EQ(tool->Program, "prog");
  EXPECT_EQ(tool->CmdLine, "a b");

  // The same number under the current header is stored as it stands, and SearchFlags keeps its
  // default.
  auto current = ReadText(kHeader + "[Editor]\nEditorFlags=4660\n");
  EXPECT_EQ(current.settings.EditorFlags, 0x1234);
  EXPECT_EQ(current.settings.SearchFlags, config::kDefaultSearchFlags);
}

TEST(ConfigReaderTest, DesktopLineEndsReadingAndLeavesTheStreamAfterIt) {
  // The two control bytes and the text behind them stand for the binary part of a desktop file. It
  // contains a line that looks like a key, which must not be taken as one.
  std::istringstream in(kHeader + "[Video]\nShadow=3\n[Desktop]\r\n\x01\x02TeXDir=/x\n");
  Settings s;
  auto result = config::ReadConfigStream(in, {}, s);
  EXPECT_TRUE(result.reachedDesktop);
  EXPECT_EQ(result.errorText, 0);
  EXPECT_EQ(s.Shadow, 3);
  // The stream buffer iterator skips no white space, so this shows that reading stopped exactly
  // behind the LF of the "[Desktop]" line.
  std::string rest(std::istreambuf_iterator<char>(in), {});
  EXPECT_EQ(rest, "\x01\x02TeXDir=/x\n");
}

// Damaged and unusual files: each gives an error with a line or a defined
// result, and never more than the file says.
TEST(ConfigReaderTest, DamagedFiles) {
  Settings s;
  std::vector<std::string> messages;
  config::ConfigHooks hooks;
  hooks.reportError = [&](const std::string& m) { messages.push_back(m); };

  // The result tells whether the file could be read at all, not whether its contents were good: it
  // is false here although one error was reported.
  EXPECT_FALSE(config::ReadConfig(config_test::FixturePath("binary.cfg"), false, hooks, s));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(s.TeXDir, "/");

  // From here on no file may report anything, so the messages are cleared once, while the settings
  // start afresh for each file.
  messages.clear();
  s = Settings();
  EXPECT_FALSE(config::ReadConfig(config_test::FixturePath("long_line.cfg"), false, hooks, s));
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(s.TeXDir, "/");  // the part beyond 255 characters is dropped
  EXPECT_EQ(s.PathList, "/kept");

  // The end of the file completes an entry that is still open, just as a following key would.
  s = Settings();
  EXPECT_FALSE(config::ReadConfig(config_test::FixturePath("ends_in_entry.cfg"), false, hooks, s));
  EXPECT_TRUE(messages.empty());
  const config::ProgramEntry* tex = s.ProgramSlots.at(config::kSlotTeXprg);
  ASSERT_NE(tex, nullptr);
  EXPECT_EQ(tex->Program, "pdftex");
  EXPECT_EQ(tex->CmdLine, "%s");

  // The end of the file also closes an environment block that has no blank line behind it.
  s = Settings();
  EXPECT_FALSE(
      config::ReadConfig(config_test::FixturePath("env_without_end.cfg"), false, hooks, s));
  EXPECT_TRUE(messages.empty());
  ASSERT_EQ(s.EnvironmentList.size(), 1);
  EXPECT_EQ(s.EnvironmentList.at(0)->Text, "TEXINPUTS=.:\r\nmax_print_line=1000");
}

TEST(ConfigReaderTest, HugeFileIsReadLineByLine) {
  std::string text = kHeader + "[Directories]\n";
  // Each filler line is 1003 bytes, so 2000 of them make about 2 MB. The limit applies to one
  // line, not to the file, and the key at the very end must still be found.
  std::string filler = "; " + std::string(1000, 'z') + "\n";
  for (int i = 0; i < 2000; ++i) text += filler;
  text += "TeXDir=/end\n";
  auto reading = ReadText(text);
  EXPECT_EQ(reading.result.errorText, 0);
  EXPECT_EQ(reading.settings.TeXDir, "/end");
}

TEST(ConfigReaderTest, ReadConfigClearsMasksUnlessKeepingChanges) {
  test_support::ScratchDirectory scratch("ReadConfigMasks");
  const std::string& dir = scratch.path();
  std::string name = dir + "/extra.cfg";
  test_support::WriteFile(name, kHeader + "[Video]\nShadow=2\n");

  Settings s;
  // This bit belongs to no key in the file. Without keeping changes both masks end at zero,
  // including the video bit that this reading would set.
  s.ChangedPrograms = 0x0001;
  EXPECT_FALSE(config::ReadConfig(name, false, {}, s));
  EXPECT_EQ(s.Shadow, 2);
  EXPECT_EQ(s.ChangedSections, 0);
  EXPECT_EQ(s.ChangedPrograms, 0);

  s.ChangedPrograms = 0x0001;
  // With changes kept, the earlier program bit stays and the video bit is added to the mask.
  EXPECT_FALSE(config::ReadConfig(name, true, {}, s));
  EXPECT_EQ(s.ChangedSections, config::kChangedVideo);
  EXPECT_EQ(s.ChangedPrograms, 0x0001);

  // True means the file could not be read: it does not exist, it is a directory, or it never
  // yields a line end. The last case must come to an end by itself.
  EXPECT_TRUE(config::ReadConfig(dir + "/missing.cfg", false, {}, s));
  EXPECT_TRUE(config::ReadConfig(dir, false, {}, s));
  EXPECT_TRUE(config::ReadConfig("/dev/zero", false, {}, s));  // endless, without LF
}

TEST(ConfigReaderTest, TextfileLoadsACompleteMessageFileAndRefusesAnIncompleteOne) {
  // QB_SOURCE_DIR is a string literal that the compiler joins with its neighbours, so there is no
  // plus sign around it.
  auto reading = ReadText(kHeader + "[Language]\nTextfile=" QB_SOURCE_DIR "/data/QUILLBOX.TXT\n");
  EXPECT_EQ(reading.result.errorText, 0);
  EXPECT_EQ(config::GetText(1), "~N~o");
  EXPECT_EQ(reading.settings.ChangedSections, config::kChangedLanguage);
  struct Case {
    const char* name;
    std::string file;
  } cases[] = {
      {"two lines", config_test::FixturePath("two_texts.txt")},
      {"binary", config_test::FixturePath("binary.cfg")},
  };
  // A file with too few texts must not replace the loaded ones, not even in part; text 1 is read
  // again after each refusal to show it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto refused = ReadText(kHeader + "[Language]\nTextfile=" + c.file + "\n");
    EXPECT_EQ(refused.result.errorText, config::kTextIncompleteTextFile);
    EXPECT_EQ(refused.result.errorLine, 3);
    EXPECT_EQ(config::GetText(1), "~N~o");  // the texts in use stay
  }
  // The texts outlive this test, and others compare messages with the texts that are in use when
  // no file is loaded.
  config::UnloadTextFile();
}

TEST(ConfigReaderTest, InstalledHooksAreUsedByDefault) {
  std::vector<std::string> messages;
  config::ConfigHooks hooks;
  hooks.reportError = [&](const std::string& m) { messages.push_back(m); };
  // The call with a stream alone works on the installed hooks and the shared settings, which is
  // why the settings are reset first.
  config::SetConfigHooks(hooks);
  config::ResetSettings();
  std::istringstream in("junk\n");
  config::ReadConfigStream(in);
  // The hook refers to the local messages, so it has to be removed before this function returns.
  config::SetConfigHooks({});
  EXPECT_EQ(messages.size(), 1u);
}

}  // namespace

// A refresh is counted per key that is read. ScreenMode is stored without one.
TEST(ConfigReaderTest, KeysThatChangeTheScreenOrMouseRefreshTheDisplay) {
  struct Case {
    const char* line;
    int refreshes;
  } cases[] = {
      {"Shadow=2\n", 1},
      {"MouseReverse=1\n", 1},
      {"MouseDoubleDelay=5\n", 1},
      {"ScreenMode=3\n", 0},
  };
  for (const Case& c : cases) {
    auto reading = ReadText(kHeader + "[Video]\n" + c.line);
    EXPECT_EQ(reading.refreshes, c.refreshes) << c.line;
  }
}
