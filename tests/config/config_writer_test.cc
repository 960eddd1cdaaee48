/*
 * Writes settings as configuration text and reads them back, since the chief rule for the writer
 * is that nothing gets lost or changed on the way. FullSettings and Program build the input,
 * ReadBack runs the reader over the text, and Lines and HeaderLines cut the text up where its
 * exact form matters. Further tests cover the masks that select what is written, the text form of
 * the character class table and the replacing of a file on disk. A reading fills only a palette
 * that already has its size and sets the change masks, so the tests prepare the one and clear the
 * other before they compare.
 */
#include "config/config_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include <filesystem>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "config/config_reader.h"
#include "config/message_texts.h"
#include "config/syntax_chars.h"
#include "config_test_support.h"
#include "support/scratch_directory.h"
#include "support/test_files.h"

namespace {

using config::ProgramEntry;
using config::Settings;

// Makes an entry whose fields depend on n, so that swapped entries or fields show up. An odd n
// gives the usual "%Pp" and flags above 0x7FFF, an even n its own directory and n itself; a
// multiple of 3 has no environment. For n = 1 the result is prog1, "%Pp", "TEX" and 0x8001. The
// command line ends with a blank, which must survive.
std::unique_ptr<ProgramEntry> Program(const std::string& name, std::uint16_t kind, int n) {
  auto e = std::make_unique<ProgramEntry>();
  std::string tag = std::to_string(n);
  e->Name = name;
  e->Program = "/usr/bin/prog" + tag;
  e->CmdLine = "-interaction=nonstopmode %s" + tag + " ";
  e->Logfile = "%PBp.log" + tag;
  e->WorkDir = n % 2 ? "%Pp" : "/tmp/w" + tag;
  e->Environment = n % 3 ? "TEX" : "";
  e->Flags = static_cast<std::uint16_t>(n % 2 ? 0x8001 : n);
  e->Kind = kind;
  return e;
}

// Settings where every setting differs from its default.
Settings FullSettings() {
  // Many values are picked for what could go wrong in text: separators inside lists, blanks at the
  // end of a macro, and numbers with the top bit set.
  Settings s;
  s.TeXDir = "/usr/share/texlive/";
  s.PathList = "/usr/bin;/bin";
  s.TeXInputDirs = "./;/home/ann/tex/";
  s.GraphicDirs = "./img/";
  s.TeXFontDirs = "/fonts/";
  s.MetricDirs = "/tfm/";
  s.BibTeXDirs = "/bib/";
  s.BibStyleDirs = "/bst/";
  s.IndexStyleDirs = "/ist/";
  s.TempDir = "/run/user/1000/quillbox/";
  s.OS2Pipe = "/pipe/vantor";
  s.MFjobFile = "%Pp/fonts.mfj";
  s.UseBigTeX = 1;
  s.Extensions = "*.aux;*.log,*.toc;";
  s.FormatDirs = "/fmt/";
  s.BigFormatDirs = "/bigfmt/";
  s.ScanLines = "12";
  for (int d = 0; d < config::kEditorMacroCount; ++d)
    s.EditorMacros[d] = "\\macro" + std::to_string(d) + "{} ";
  // A code from the upper half forces that half to be written, which does not happen while it has
  // its defaults.
  s.CharClassTable[200] = config::kClassComment;
  s.CharClassTable['\t'] = config::kClassDigit;  // an escape followed by digits
  s.CharClassTable['|'] = config::kClassLetter;
  s.CharClassTable[1] = config::kClassSpecial;
  s.EditorFlags = 0x1FFF;
  s.SearchFlags = 0xFFFF;
  s.UseInternalEditor = 1;
  // 85 entries with values up to 84 * 3 = 252, so each entry differs and none wraps in its byte.
  for (int i = 0; i < 85; ++i) s.Colors.push_back(static_cast<std::uint8_t>(i * 3));
  s.Shadow = 2;
  // All bits of a one-byte field: it is written as -1, and the low byte of -1 is 0xFF again.
  s.MouseReverse = 0xFF;
  s.MouseDoubleDelay = 12;
  s.ScreenMode = 0x0103;
  s.Helpfile = "/usr/share/quillbox/quillbox.hlp";
  // One name for each program slot, in slot order; the loop below indexes it up to
  // kProgramSlotCount, so a new slot needs a name here.
  const char* slotNames[] = {"Vi", "Cad", "pdfTeX", "LuaTeX", "BibTeX",
                             "MakeIndex", "MF", "Evince", "Bash"};
  for (int slot = 0; slot < config::kProgramSlotCount; ++slot)
    s.ProgramSlots.set(slot, Program(slotNames[slot], config::SlotKind(slot), slot));
  for (int i = 0; i < 3; ++i)
    s.PrinterList.append(Program("Printer " + std::to_string(i), config::kKindPrinter, 10 + i));
  // The middle printer is current, so neither the first nor the last entry can pass for it by
  // chance.
  s.CurrentPrinter = 1;
  for (int i = 0; i < 2; ++i)
    s.ToolList.append(Program("Tool" + std::to_string(i), config::kKindTool, 20 + i));
  for (int i = 0; i < 2; ++i) {
    auto f = std::make_unique<config::FormatEntry>();
    f->Name = "LaTeX " + std::to_string(i);
    f->Filename = "latex" + std::to_string(i) + ".fmt";
    f->Options = "-x";
    f->Input = "./;/tex/";
    f->Files = "*.tex;*.sty,";
    // One ordinary number and one with all bits set, which is written as -1 and wraps back to
    // 0xFFFF when read.
    f->Hints = static_cast<std::uint16_t>(i ? 0xFFFF : 7);
    s.FormatList.append(std::move(f));
  }
  s.CurrentFormat = 1;
  auto env = std::make_unique<config::EnvironmentEntry>();
  env->Name = "TEX";
  // Two lines in the form the reader stores them: CR LF between them and none at the end.
  env->Text = "TEXEDIT=true %s\r\nmax_print_line=1000";
  s.EnvironmentList.append(std::move(env));
  // An environment without any text must come back as an entry too, not vanish.
  auto empty = std::make_unique<config::EnvironmentEntry>();
  empty->Name = "EMPTY";
  s.EnvironmentList.append(std::move(empty));
  return s;
}

// Reads text that must be free of errors and returns the settings in a form that can be compared
// with the written ones.
Settings ReadBack(const std::string& text) {
  Settings start;
  // The reader fills existing entries only, so with an empty palette no colour would come back.
  // The zeros differ from what most tests write.
  start.Colors.assign(85, 0);
  auto reading = config_test::ReadTextInto(text, start);
  EXPECT_EQ(reading.result.errorText, 0) << (reading.messages.empty() ? "" : reading.messages[0]);
  Settings s = reading.settings;
  // Reading marks what it stored as changed, while the settings that were written have both masks
  // at zero.
  s.ChangedSections = 0;
  s.ChangedPrograms = 0;
  return s;
}

// Splits at CR LF and fails the test when the last line has no line end. For "a\r\nb\r\n" the ends
// are found at 1 and 4, start moves to 3 and then to 6, and the loop stops there with two lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find("\r\n", start);
    EXPECT_NE(end, std::string::npos) << "every line ends with CR LF";
    // The expectation above does not leave the loop. Without this break npos + 2 would wrap to 1
    // and the search would go on from there without end.
    if (end == std::string::npos) break;
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// Goes by the first character alone, so an environment text with a line starting with "[" would be
// counted as well; the settings used here have none.
std::vector<std::string> HeaderLines(const std::string& text) {
  std::vector<std::string> headers;
  for (const std::string& line : Lines(text))
    if (!line.empty() && line[0] == '[') headers.push_back(line);
  return headers;
}

TEST(ConfigWriterTest, EverySettingReadsBackTheSame) {
  Settings written = FullSettings();
  Settings read = ReadBack(config::ConfigText(config::kAllSections, config::kAllPrograms, written));
  EXPECT_EQ(read, written);
  // The whole has been compared already; the single members tell which part differs when that
  // fails.
  EXPECT_EQ(read.CharClassTable, written.CharClassTable);
  EXPECT_EQ(read.ProgramSlots, written.ProgramSlots);
  EXPECT_EQ(read.PrinterList, written.PrinterList);
  EXPECT_EQ(read.FormatList, written.FormatList);
  EXPECT_EQ(read.EnvironmentList, written.EnvironmentList);
}

TEST(ConfigWriterTest, NamesOfTheLongestLengthReadBackTheSame) {
  Settings written = FullSettings();
  // Exactly kCapacity characters with the slash, the longest name that the reader takes whole.
  const std::string longest = "/" + std::string(config::Path::kCapacity - 1, 'n');
  written.TeXInputDirs = longest;
  written.Helpfile = longest;
  written.EditorMacros[3] = longest;
  // The pointers lead to entries that the settings own, so the changes go straight into what is
  // written. One entry comes from a slot and one from a list.
  for (config::ProgramEntry* entry : {written.ProgramSlots.at(config::kSlotTeXprg), written.ToolList.at(0)}) {
    ASSERT_NE(entry, nullptr);
    entry->Program = longest;
    entry->CmdLine = longest;
    entry->Logfile = longest;
    entry->WorkDir = longest;
  }
  written.FormatList.at(0)->Filename = longest;
  written.FormatList.at(0)->Input = longest;
  Settings read = ReadBack(config::ConfigText(config::kAllSections, config::kAllPrograms, written));
  EXPECT_EQ(read, written);
}

TEST(ConfigWriterTest, DefaultSettingsReadBackTheSame) {
  Settings written;
  // Default settings have no colours, but ReadBack returns 85 of them, so the written side needs
  // as many. The value is not zero, so it can only come from the text.
  written.Colors.assign(85, 0x17);
  EXPECT_EQ(ReadBack(config::ConfigText(config::kAllSections, config::kAllPrograms, written)),
            written);
}

TEST(ConfigWriterTest, FormatOptionsEndingInTheMarkerReadBackTheSame) {
  // The reader takes a final "<" off the options and makes that format current. An option text
  // that really ends in "<" must therefore be written in a way that keeps the character and does
  // not move CurrentFormat; trailing blanks must stay as well.
  struct Case {
    const char* options;
    bool current;
  };
  const Case cases[] = {
      {"x<", false}, {"<", false}, {"y<", true}, {"z ", false}, {"z <", false}, {"", false}, {"-ini", false},
  };
  Settings written;
  written.Colors.assign(85, 0x17);
  for (const Case& c : cases) {
    auto f = std::make_unique<config::FormatEntry>();
    f->Name = std::string("Format ") + c.options;
    f->Options = c.options;
    // The size before the entry is added is the index it will get, which is 2 for "y<".
    if (c.current) written.CurrentFormat = static_cast<std::int16_t>(written.FormatList.size());
    written.FormatList.append(std::move(f));
  }
  Settings read = ReadBack(config::ConfigText(config::kAllSections, 0, written));
  EXPECT_EQ(read.FormatList, written.FormatList);
  EXPECT_EQ(read.CurrentFormat, written.CurrentFormat);
}

TEST(ConfigWriterTest, GroupsAreWrittenInOrderAndOnlyWhenAsked) {
  Settings s = FullSettings();
  // The order is fixed, and "[Desktop]" has to be last, because the reader stops at that line.
  EXPECT_EQ(HeaderLines(config::ConfigText(config::kAllSections, config::kAllPrograms, s)),
            (std::vector<std::string>{"[Quillbox V2.7]", "[Language]", "[Directories]",
                                      "[Formats]", "[Video]", "[Editor]", "[Environments]",
                                      "[Programs]", "[Desktop]"}));
  struct MaskCase {
    std::uint16_t sections;
    std::uint16_t programs;
    std::vector<std::string> headers;
  };
  // The two masks work apart: several bits of one section give a single header, and "[Programs]"
  // depends on the program mask alone, so the section bits for programs and tools give nothing
  // when that mask is zero.
  const MaskCase cases[] = {
      {0, 0, {"[Quillbox V2.7]"}},
      {config::kChangedFormatDirs, 0, {"[Quillbox V2.7]", "[Formats]"}},
      {config::kChangedFormats | config::kChangedFormatDirs, 0, {"[Quillbox V2.7]", "[Formats]"}},
      {config::kChangedVideo, config::kKindTool, {"[Quillbox V2.7]", "[Video]", "[Programs]"}},
      {config::kChangedPrograms | config::kChangedTools, 0, {"[Quillbox V2.7]"}},
  };
  for (const MaskCase& c : cases) {
    SCOPED_TRACE(c.sections);
    EXPECT_EQ(HeaderLines(config::ConfigText(c.sections, c.programs, s)), c.headers);
  }
}

TEST(ConfigWriterTest, LinesOfOneGroup) {
  Settings s = FullSettings();
  // The second format is the current one, so its options carry the "<", and its hints of 0xFFFF
  // are written as a signed number. ScanLines closes the section after the entries.
  std::vector<std::string> expected = {
      "[Quillbox V2.7]", "[Formats]",
      "UseBigTeX=1", "Extensions=*.aux;*.log,*.toc;", "FormatDirs=/fmt/",
      "BigFormatDirs=/bigfmt/",
      "Format LaTeX 0=", " Filename=latex0.fmt", " Options=-x", " Input=./;/tex/",
      " Files=*.tex;*.sty,", " Hints=7",
      "Format LaTeX 1=", " Filename=latex1.fmt", " Options=-x<", " Input=./;/tex/",
      " Files=*.tex;*.sty,", " Hints=-1",
      "ScanLines=12"};
  EXPECT_EQ(Lines(config::ConfigText(config::kChangedFormatDirs | config::kChangedFormats, 0, s)),
            expected);
  std::vector<std::string> video = Lines(config::ConfigText(config::kChangedVideo, 0, s));
  // Two header lines and five keys. The check has to stop the test when it fails, since the lines
  // below are reached by index.
  ASSERT_EQ(video.size(), 7u);
  // 0x0103 is 256 + 3.
  EXPECT_EQ(video[2], "ScreenMode=259");
  EXPECT_EQ(video[3].substr(0, 13), "Colors=000306");
  // Seven characters for "Colors=" and two hex digits for each of the 85 entries.
  EXPECT_EQ(video[3].size(), 7u + 170u);
  EXPECT_EQ(video[5], "MouseReverse=-1");
}

TEST(ConfigWriterTest, ProgramsFollowTheProgramMask) {
  Settings s;
  s.ProgramSlots.set(config::kSlotTeXprg, Program("TeX", config::kKindTeXprg, 1));
  // Four kinds are asked for and only one is present, so a kind that is selected but empty must
  // not leave a bare key behind. The flags of 0x8001 are written as 32769 - 65536 = -32767.
  auto lines = Lines(config::ConfigText(0, config::kKindEditor | config::kKindTeXprg |
                                               config::kKindPrinter | config::kKindTool,
                                        s));
  // The empty editor slot and the empty lists give no lines.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "[Quillbox V2.7]", "[Programs]", "TeXprg TeX=", " Program=/usr/bin/prog1",
                       " CmdLine=-interaction=nonstopmode %s1 ", " Logfile=%PBp.log1",
                       " WorkDir=%Pp", " Environment=TEX", " Flags=-32767"}));

  for (int i = 0; i < 3; ++i)
    s.PrinterList.append(Program("P" + std::to_string(i), config::kKindPrinter, i));
  // The current printer is written with the key FinalPrinter in its own place, so the order of the
  // list is kept. Index 5 lies outside the three entries, and then no printer gets that key.
  const std::pair<int, std::vector<std::string>> cases[] = {
      {2, {"Printer P0=", "Printer P1=", "FinalPrinter P2="}},
      {0, {"FinalPrinter P0=", "Printer P1=", "Printer P2="}},
      {5, {"Printer P0=", "Printer P1=", "Printer P2="}},
  };
  for (const auto& [current, keys] : cases) {
    s.CurrentPrinter = static_cast<std::int16_t>(current);
    std::vector<std::string> entryLines;
    // The search text matches both keys but none of the indented lines, whose keys and values do
    // not contain it.
    for (const std::string& line : Lines(config::ConfigText(0, config::kKindPrinter, s)))
      if (line.find("Printer ") != std::string::npos) entryLines.push_back(line);
    EXPECT_EQ(entryLines, keys);
  }
}

TEST(ConfigWriterTest, ValuesCannotBreakIntoLinesOfTheirOwn) {
  Settings s;
  auto tool = Program("T", config::kKindTool, 1);
  // Written as it stands, the LF would put "[Directories]" on a line of its own, and the reader
  // would take it as a section and change TeXDir.
  tool->CmdLine = std::string("a\n[Directories]\nTeXDir=/evil");
  s.ToolList.append(std::move(tool));
  auto env = std::make_unique<config::EnvironmentEntry>();
  env->Name = "E";
  // The empty line is what counts here: it would end the block early, and the lines behind it
  // would be read as settings.
  env->Text = "A=1\r\n\r\n[Directories]\r\nTeXDir=/evil";
  s.EnvironmentList.append(std::move(env));

  Settings read = ReadBack(config::ConfigText(config::kChangedEnvironments, config::kKindTool, s));
  EXPECT_EQ(read.TeXDir, "/");
  ASSERT_EQ(read.EnvironmentList.size(), 1);
  // Only the empty line is gone. The bracketed line may stay, because the reader takes it
  // literally inside a block.
  EXPECT_EQ(read.EnvironmentList.at(0)->Text, "A=1\r\n[Directories]\r\nTeXDir=/evil");
  ASSERT_EQ(read.ToolList.size(), 1);
  // The line breaks are left out and the pieces join without anything between them.
  EXPECT_EQ(read.ToolList.at(0)->CmdLine, "a[Directories]TeXDir=/evil");
}

TEST(ConfigWriterTest, DesktopFileKeepsItsBinaryPartAfterTheText) {
  Settings written = FullSettings();
  std::ostringstream out;
  config::WriteConfig(out, config::kAllSections, config::kAllPrograms, written);
  // The length is given because the first byte is zero and would otherwise end the string. The
  // rest holds a CR LF, a 0x1A and a section header, any of which could mislead a reader that goes
  // on past "[Desktop]".
  std::string binary("\x00\x01\r\n\x1A[Video]\n", 13);
  out << binary;

  std::istringstream in(out.str());
  Settings read;
  read.Colors.assign(85, 0);
  auto result = config::ReadConfigStream(in, {}, read);
  EXPECT_TRUE(result.reachedDesktop);
  // Only the masks are cleared; everything else must equal what was written.
  read.ChangedSections = read.ChangedPrograms = 0;
  EXPECT_EQ(read, written);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), binary);

  // The same through a file stream, as the desktop loader reads it.
  test_support::ScratchDirectory scratch("DesktopFile");
  std::string name = scratch.file("QUILLBOX.DSK");
  test_support::WriteFile(name, out.str());
  platform::ReadStream file;
  ASSERT_TRUE(file.open(name));
  Settings fromFile;
  fromFile.Colors.assign(85, 0);
  EXPECT_TRUE(config::ReadConfigStream(file, {}, fromFile).reachedDesktop);
  // The buffer is larger than the 13 bytes that should be left, so bytes too many would show up as
  // well. It is then cut to the number actually read.
  std::vector<std::uint8_t> rest(64);
  rest.resize(file.read(rest));
  EXPECT_EQ(std::string(rest.begin(), rest.end()), binary);
}

TEST(SyntaxCharsTest, TextFormReadsBackTheSameTable) {
  config::CharClasses table = config::DefaultCharClassTable();
  EXPECT_EQ(config::ParseSyntaxChars(config::FormatSyntaxChars(table)), table);
  // A control code in a group before a digit of the same group.
  table['\t'] = config::kClassDigit;
  // The two ends of the table. Code 0 also checks that a zero byte does not cut the text short.
  table[0] = config::kClassDigit;
  table[255] = config::kClassLetter;
  EXPECT_EQ(config::ParseSyntaxChars(config::FormatSyntaxChars(table)), table);
  config::CharClasses none;
  // No character belongs to a named group, so the text has to say so without naming any; an empty
  // value would not be enough for the upper half.
  none.fill(config::kClassOther);
  // An upper half of class 0xA0 only is named after the ten bars, since a
  // value without it leaves the default there.
  EXPECT_EQ(config::FormatSyntaxChars(none), "||||||||||\\128");
  EXPECT_EQ(config::ParseSyntaxChars("||||||||||\\128"), none);
}

// Configuration files are text: the upper half of the table, which UTF-8
// texts meet only inside longer sequences, is written only when it is not
// the default, and then as escapes.
TEST(SyntaxCharsTest, TheUpperHalfIsWrittenOnlyWhenChangedAndAsEscapes) {
  const config::CharClasses& defaults = config::DefaultCharClassTable();
  // Copies the defaults and changes single codes, so each case differs from them in just the codes
  // it lists.
  auto withUpper = [&](std::initializer_list<std::pair<int, std::uint8_t>> changes) {
    config::CharClasses table = defaults;
    for (auto [code, charClass] : changes) table[code] = charClass;
    return table;
  };
  config::CharClasses lowerOnly = defaults;
  lowerOnly['@'] = config::kClassPunctuation;
  struct Case {
    const char* name;
    config::CharClasses table;
    bool upperWritten;  // some code of 128 ... 255 is named
  } const cases[] = {
      {"the default", defaults, false},
      {"a change below 128 only", lowerOnly, false},
      {"one upper code changed", withUpper({{200, config::kClassLetter}}), true},
      {"a default letter made other", withUpper({{130, config::kClassOther}}), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The round trip at the end of the loop holds for every case; the checks before it look at the
    // text alone.
    const std::string text = config::FormatSyntaxChars(c.table);
    EXPECT_TRUE(std::all_of(text.begin(), text.end(), [](char ch) { return ch >= 0x20 && ch < 0x7F; })) << text;
    bool upperEscape = false;  // a backslash and three digits of a code from 128 up
    // Adding 3 to the index rather than taking it from the size keeps the bound right for a text
    // shorter than three characters, where the unsigned difference would wrap.
    for (std::size_t i = 0; i + 3 < text.size(); ++i)
      if (text[i] == '\\' && std::isdigit(static_cast<unsigned char>(text[i + 1])) &&
          std::isdigit(static_cast<unsigned char>(text[i + 2])) && std::isdigit(static_cast<unsigned char>(text[i + 3])))
        upperEscape = upperEscape || std::stoi(text.substr(i + 1, 3)) >= 128;
    EXPECT_EQ(upperEscape, c.upperWritten) << text;
    EXPECT_EQ(config::ParseSyntaxChars(text), c.table);
  }
  // A value that names no upper code, as the shipped files have it, keeps
  // the default upper half; one that names some gives the rest class 0xA0.
  EXPECT_EQ(config::ParseSyntaxChars("ab|")[130], defaults[130]);
  EXPECT_EQ(config::ParseSyntaxChars("ab\\200|")[130], config::kClassOther);
}

// A "SyntaxChars=" line that the reader took whole, of the longest length
// it takes, is written so that it is read back whole, whatever spelling
// of the control codes it used.
TEST(SyntaxCharsTest, ALongestLineReadsBackTheSameTable) {
  const std::string key = "SyntaxChars=";
  // Builds a line of exactly 255 characters. The key takes 12 and the end 11, which leaves 232 for
  // start and fill together. The fill has 220 characters, so a start needs at least 12, as the
  // escaped line breaks have; a shorter one fails the length check in the loop.
  auto longestLine = [&](const std::string& start) {
    // The nine bars close the groups before it, so "%" falls into the tenth group, and the last
    // bar closes that one.
    const std::string end = "|||||||||%|";  // "%" marks comments
    std::string fill;
    for (int code = 0x80; code <= 0xFF; ++code) fill += static_cast<char>(code);
    // A bar would end the group, a backslash would start an escape, and "%" already has its place
    // at the end of the line.
    for (char c = ' '; c <= '~'; ++c)
      if (c != '|' && c != '\\' && c != '%') fill += c;
    std::string value = start + fill.substr(0, 255 - key.size() - start.size() - end.size());
    return key + value + end;
  };
  // One spelling uses escapes of a single digit, the other the bare bytes. CR and LF are kept out
  // of the bare bytes because they make up the line end.
  std::string shortEscapes, rawCodes;
  for (int code = 1; code <= 9; ++code) shortEscapes += "\\" + std::to_string(code);
  for (int code = 1; code < 32; ++code)
    if (code != '\r' && code != '\n') rawCodes += static_cast<char>(code);
  struct Case {
    const char* label;
    std::string line;
  };
  const Case cases[] = {
      {"short escapes", longestLine(shortEscapes)},
      {"escaped line breaks before digits", longestLine("\\013\\0100123")},
      {"raw control codes", longestLine(rawCodes)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ASSERT_EQ(c.line.size(), 255u);
    Settings first = ReadBack("[Quillbox V2.7]\r\n[Editor]\r\n" + c.line + "\r\n");
    // The "%" is almost the last character of the line, so its class shows that the line was not
    // cut on the way in.
    ASSERT_EQ(first.CharClassTable['%'], config::kClassComment);
    std::string text = config::ConfigText(config::kChangedEditor, 0, first);
    // Searching backwards from position 0 can match only there, so this picks the lines that start
    // with the key.
    for (const std::string& line : Lines(text))
      if (line.rfind(key, 0) == 0) {
        EXPECT_LE(line.size(), 255u) << line;
      }
    EXPECT_EQ(ReadBack(text).CharClassTable, first.CharClassTable);
  }
}

// A line that names few groups needs no bars for the empty groups after
// them: written, it is no longer than it was, and read back whole.
TEST(SyntaxCharsTest, ALongLineOfFewGroupsIsWrittenNoLonger) {
  const std::string key = "SyntaxChars=";
  std::string fill;
  for (int code = 0x80; code <= 0xFF; ++code) fill += static_cast<char>(code);
  for (char c = ' '; c <= '~'; ++c)
    if (c != '|' && c != '\\') fill += c;
  // The control codes come last, so the cut to the free length takes its characters from them. The
  // fill has 250 characters, and 243 fit behind the key.
  for (int code = 1; code < 32; ++code)
    if (code != '\r' && code != '\n') fill += static_cast<char>(code);
  const std::size_t room = 255 - key.size();
  struct Case {
    const char* label;
    std::string value;
  };
  // In each case the value fills the 243 characters exactly. In the last one the bar at the end is
  // a named character: dropping it like the closing bar of an empty group would leave a lone
  // backslash.
  const Case cases[] = {
      {"one group, no bar", fill.substr(0, room)},
      {"the second group after one bar", "|" + fill.substr(0, room - 1)},
      {"an escaped bar last in its group", "|" + fill.substr(0, room - 3) + "\\|"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string line = key + c.value;
    ASSERT_EQ(line.size(), 255u);
    Settings first = ReadBack("[Quillbox V2.7]\r\n[Editor]\r\n" + line + "\r\n");
    std::string text = config::ConfigText(config::kChangedEditor, 0, first);
    for (const std::string& written : Lines(text))
      if (written.rfind(key, 0) == 0) {
        EXPECT_LE(written.size(), 255u) << written;
      }
    EXPECT_EQ(ReadBack(text).CharClassTable, first.CharClassTable);
  }
}

TEST(SyntaxCharsTest, EscapesAndLimits) {
  // Text written with two-digit escapes: a digit after one joins it.
  EXPECT_EQ(config::ParseSyntaxChars("|\\095")['_'], config::kClassDigit);
  // The three digits are read as the one code 95, so neither code 9 nor a separate digit 5 is
  // named.
  EXPECT_EQ(config::ParseSyntaxChars("|\\095")[9], config::kClassOther);
  // Codes beyond the table, a trailing backslash and groups after the
  // tenth bar are ignored.
  config::CharClasses t = config::ParseSyntaxChars("\\999a\\");
  EXPECT_EQ(t['a'], config::kClassLetter);
  // The escape takes all three digits even though 999 is no code of the table, so the digit 9 is
  // not named either.
  EXPECT_EQ(t['9'], config::kClassOther);
  EXPECT_EQ(config::ParseSyntaxChars("||||||||||x")['x'], config::kClassOther);
  // With nine bars the x is in the tenth and last group; one bar more, as above, and it is
  // ignored.
  EXPECT_EQ(config::ParseSyntaxChars("|||||||||x")['x'], config::kClassComment);
}

TEST(WriteConfigFileTest, AConfigurationThatWouldNotReadBackLeavesTheFileAsItWas) {
  test_support::ScratchDirectory scratch("ReadBack");
  const std::string name = scratch.file("QUILLBOX.CFG");
  // The refusal is explained with the message texts, and the check below looks for a word of them,
  // so a known set is loaded first.
  ASSERT_EQ(config::LoadTextFile(QB_SOURCE_DIR "/data/QUILLBOX.TXT"), 0);
  // Each change adds one entry whose name does not survive the key line: a second "=" moves the
  // end of the name, and a leading blank is lost. The masks select the part that holds the entry,
  // since one that is not written cannot fail.
  struct Case {
    const char* name;
    std::function<void(Settings&)> change;
    std::uint16_t sections;
    std::uint16_t programs;
  } cases[] = {
      {"tool named with =",
       [](Settings& s) { s.ToolList.append(Program("Lines=wc", config::kKindTool, 0)); },
       config::kChangedTools, config::kKindTool},
      {"printer named with a leading blank",
       [](Settings& s) { s.PrinterList.append(Program(" lpr", config::kKindPrinter, 0)); }, 0,
       config::kKindPrinter},
      {"format named with =",
       [](Settings& s) {
         auto format = std::make_unique<config::FormatEntry>();
         format->Name = "A=b";
         s.FormatList.append(std::move(format));
       },
       config::kChangedFormats, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test_support::WriteFile(name, "[Quillbox V2.7]\r\n");
    Settings s = FullSettings();
    // The same settings without the change must be accepted, so the refusal that follows can only
    // come from the added entry.
    ASSERT_TRUE(config::WriteConfigFile(name, c.sections, c.programs, s));
    const std::string before = test_support::ReadFile(name);
    c.change(s);
    const platform::Outcome written = config::WriteConfigFile(name, c.sections, c.programs, s);
    EXPECT_FALSE(written);
    EXPECT_NE(written.reason().find("line"), std::string::npos) << written.reason();
    // The comparison covers the whole contents, so a file that was written in part would fail too.
    EXPECT_EQ(test_support::ReadFile(name), before);
  }
  // The loaded texts would otherwise stay in use for the tests that run after this one.
  config::UnloadTextFile();
}

TEST(WriteConfigFileTest, ReplacesTheFileOrLeavesItAsItWas) {
  namespace fs = std::filesystem;
  test_support::ScratchDirectory scratch("WriteConfigFile");
  const std::string& dir = scratch.path();
  std::string name = dir + "/QUILLBOX.CFG";
  Settings s = FullSettings();

  ASSERT_TRUE(config::WriteConfigFile(name, config::kChangedVideo, 0, s));
  // Bits narrower than those of an ordinary new file, so that the next write shows whether it
  // keeps them.
  fs::permissions(name, fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_TRUE(config::WriteConfigFile(name, config::kChangedDirectories, 0, s));
  EXPECT_EQ(fs::status(name).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  // The first write stored a Shadow of 2, and the second wrote only the directories. Fresh
  // settings that still have the default of 1 after reading prove that the old section is gone.
  Settings read;
  EXPECT_FALSE(config::ReadConfig(name, false, {}, read));
  EXPECT_EQ(read.TeXDir, s.TeXDir);
  EXPECT_EQ(read.Shadow, 1);  // the old contents were replaced

  // Through a symbolic link: the file it names is replaced, the link stays.
  std::string link = dir + "/link.cfg";
  // The target is a relative name, which counts from the directory of the link and not from where
  // the test runs.
  fs::create_symlink("QUILLBOX.CFG", link);
  ASSERT_TRUE(config::WriteConfigFile(link, config::kChangedVideo, 0, s));
  EXPECT_TRUE(fs::is_symlink(link));
  // The settings are reset and the file is read by its own name, not through the link, so the
  // value of 2 must come from the replaced file.
  read = Settings();
  EXPECT_FALSE(config::ReadConfig(name, false, {}, read));
  EXPECT_EQ(read.Shadow, 2);

  // Neither a path in a directory that does not exist nor a name that is itself a directory can be
  // written; the second must also remain a directory.
  EXPECT_FALSE(config::WriteConfigFile(dir + "/missing/QUILLBOX.CFG", 0, 0, s));
  fs::create_directory(dir + "/sub");
  EXPECT_FALSE(config::WriteConfigFile(dir + "/sub", 0, 0, s));
  EXPECT_TRUE(fs::is_directory(dir + "/sub"));
  // No temporary file is left behind.
  int files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir)) ++files;
  // The configuration file, the link and the empty subdirectory, so the failed writes have added
  // nothing.
  EXPECT_EQ(files, 3);
}

}  // namespace
