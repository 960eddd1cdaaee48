// The scanner on logs that TeX Live wrote for small documents (see
// fixtures/make_logs.sh), each at TeX Live's line width of 79 and at the
// 250 of Quillbox's TeX wrapper: every message must land on the file and
// line it belongs to.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "logscan_test_support.h"

namespace {

using logscan_test::Found;
using logscan_test::ScanFixture;

constexpr int kNone = logscan::kNoSourceLine;

// The long names of the wrapped_names fixture.
const std::string kSection = "chapters/a-rather-long-directory-name/and-another-long-subdirectory/section-01.tex";
// The length is the point of this name. After the "(./" that opens a file, the part up to ".tex"
// takes 76 bytes, and 3 + 76 = 79, so the margin falls exactly before the extension and the first
// log line ends in what looks like a complete name. kSection, built on the same directories,
// breaks after "section-" instead, leaving "01.tex" for the next line. Changing a single letter
// here moves the break and loses the case.
const std::string kBeforeTex = "chapters/a-rather-long-directory-name/and-another-long-subdirectory/bxxxxxxx.tex";
// Widths are counted here in UTF-8 bytes, and each umlaut and ß takes two of them. The run of a's
// pushes the letters behind it to the margin, so that a break at 79 bytes leaves half a letter at
// the end of one log line and the other half at the start of the next. The name comes out whole
// only if the halves are joined as bytes.
const std::string kUmlaut =
    "kapitel/überlänge/straße-aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaäöü-größe.tex";

// Builds a nested directory path by formatting the numbers 0 to count - 1 into one name each. The
// format must hold exactly one int conversion, since i is the only argument passed for it. A count
// of zero gives an empty path.
std::string Levels(const char* format, int count) {
  std::string path;
  for (int i = 0; i < count; ++i) {
    // Room for one level with its terminator. The longest format used below expands to 35
    // characters. A format that expands to more than 63 would be cut short by snprintf without an
    // error, and the constant would then no longer match the name in the log.
    char level[64];
    std::snprintf(level, sizeof level, format, i);
    path += level;
    path += '/';
  }
  // Every level ends in a slash, the last one too, so callers append the file name directly.
  return path;
}
// Each level is 35 characters and a slash, so eight of them make 288, and "deep.tex" brings the
// name to 296. With "(./" in front that is 299 bytes: four log lines at a width of 79 (3 x 79 =
// 237, then 62 more) and two at 250. Joining only one continuation line would therefore lose the
// end of the name in the narrow log.
const std::string kDeep = Levels("level-%02d-directory-with-a-long-name", 8) + "deep.tex";
// Puts the break at 250 inside a letter. Seven levels of 33 bytes are 231, "(./" makes 234,
// "größe-" adds 8 and the seven b's bring it to 249, so the two bytes of the following ö are bytes
// 250 and 251, on either side of the margin.
const std::string kLongUmlaut = Levels("lange-verzeichnisse-%02d-mit-namen", 7) + "größe-bbbbbbbö-ende.tex";
// The counterpart of kBeforeTex for the wide log: 3 bytes of "(./", 231 of directories and 16 of
// "tyyyyyyyyyyyyyyy" are exactly 250, which leaves ".tex" alone on the next line. The number of
// y's must change along with the directory format or the level count.
const std::string kLongBeforeTex = Levels("lange-verzeichnisse-%02d-mit-namen", 7) + "tyyyyyyyyyyyyyyy.tex";

// The long UTF-8 name of the fonts fixture, and a file of TeX Live.
const std::string kKapitel =
    "kapitel/überlänge-äöüäöüäöüäöüäöüäöüäöüäöüäöüäöüäöüäöüäöüäöüäöüäöüäöüäöüäöüäöüäöüäöüäöüäöü.tex";
const std::string kLineno = "/usr/share/texlive/texmf-dist/tex/latex/lineno/lineno.sty";

// With "(./" in front this name is exactly 79 bytes long, so it ends at the margin without being
// broken. A full line usually means that the next one continues it, and what follows here must not
// be taken for more of the name.
const std::string kPageX = "chap/a-chapter-whose-name-runs-up-to-the-margin-of-the-log-xxxxxxxxxxxxx.tex";
// One byte shorter than kPageX, so it ends one column before the margin. The pair covers both
// sides of the boundary: a scanner that is off by one in deciding which lines are full would read
// one of the two names wrongly.
const std::string kPageY = "chap/a-chapter-whose-name-runs-up-to-the-margin-of-the-log-yyyyyyyyyyyy.tex";

// One log and everything the scanner must report for it. The same fixture appears in several rows,
// once for each width and engine; the files and source lines of these rows usually agree, while
// the log lines shift with the number of breaks and the engine's own output.
struct FixtureCase {
  // Shown in the trace of a failure only; it takes no part in the scan.
  const char* what;
  const char* fixture;
  const char* log;
  std::vector<Found> messages;  // log line counted from 0, file, source line
  // True for the logs in which E was answered at an error prompt. The default lets the other rows
  // leave it out, and they still check that no request to edit is reported.
  bool editRequested = false;
};

// Compares whole lists, so a message that is missing, invented, doubled or out of order fails just
// as a wrong file or line does. This matters because one misread parenthesis or broken name can
// shift the file of every message after it, and the later entries of a row are what reveal that.
TEST(FixtureLogsTest, MessagesLandOnTheirFileAndLine) {
  const FixtureCase cases[] = {
      {"file names broken at 79 bytes: in a name, before .tex, inside a UTF-8 letter, over four lines",
       "wrapped_names", "main.79.log",
       {{51, kSection, 2}, {53, kSection, 3}, {65, kBeforeTex, 2}, {77, kUmlaut, 3}, {91, kDeep, 2},
        {105, kLongUmlaut, 2}, {119, kLongBeforeTex, 2}, {129, "main.tex", 9}, {142, "main.tex", kNone}}},
      {"file names broken at 250 bytes: inside a UTF-8 letter, before .tex", "wrapped_names", "main.250.log",
       {{46, kSection, 2}, {48, kSection, 3}, {58, kBeforeTex, 2}, {68, kUmlaut, 3}, {80, kDeep, 2},
        {92, kLongUmlaut, 2}, {104, kLongBeforeTex, 2}, {114, "main.tex", 9}, {127, "main.tex", kNone}}},
      {"names with blanks and parentheses, 79", "blank_names", "main.79.log",
       {{48, "my chapter.tex", 2}, {58, "drafts (2024)/notes_(v2).tex", 1}, {73, "my dir/part one.tex", 2},
        {85, "main.tex", 6}}},
      {"names with blanks and parentheses, 250", "blank_names", "main.250.log",
       {{45, "my chapter.tex", 2}, {55, "drafts (2024)/notes_(v2).tex", 1}, {70, "my dir/part one.tex", 2},
        {82, "main.tex", 6}}},
      // Read right by the plain rules as well: the mends change nothing here.
      {"page marks and images after names, one glued to a name at the margin", "page_marks", "main.79.log",
       {{111, kPageX, 7}, {135, kPageY, 7}, {147, "chap/short.tex", 5}, {162, "main.tex", 9}}},
      {"page marks and images after names, 250", "page_marks", "main.250.log",
       {{99, kPageX, 7}, {121, kPageY, 7}, {133, "chap/short.tex", 5}, {148, "main.tex", 9}}},
      {"warnings over several lines, line numbers broken by the margin, Info continuations, 79",
       "multiline_warnings", "main.79.log",
       {{249, "main.tex", 6}, {253, "main.tex", 6}, {257, "main.tex", 6}, {261, "main.tex", 7},
        {265, "main.tex", 8}, {269, "main.tex", kNone}, {273, "main.tex", 10}, {279, "main.tex", 12},
        {283, "main.tex", 13}, {289, "main.tex", 14}, {293, "main.tex", 15}, {297, "main.tex", 16},
        {304, "main.tex", kNone}, {307, "main.tex", kNone}}},
      {"warnings over several lines, a line number broken at 250", "multiline_warnings", "main.250.log",
       {{216, "main.tex", 6}, {220, "main.tex", 6}, {224, "main.tex", 6}, {228, "main.tex", 7},
        {232, "main.tex", 8}, {236, "main.tex", kNone}, {240, "main.tex", 10}, {246, "main.tex", 12},
        {249, "main.tex", 13}, {253, "main.tex", 14}, {257, "main.tex", 15}, {261, "main.tex", 16},
        {267, "main.tex", kNone}, {270, "main.tex", kNone}}},
      {"box contents and pdfTeX warnings with (, ) and ! at line starts, 79", "box_dumps", "main.79.log",
       {{201, "chap/dump.tex", 2}, {205, "chap/dump.tex", 3}, {215, "main.tex", 6}, {220, "main.tex", 7},
        {225, "main.tex", 8}, {231, "main.tex", 9}, {237, "main.tex", 10}, {243, "main.tex", 11},
        {249, "main.tex", 14}, {255, "main.tex", 14}, {261, "main.tex", 15}, {267, "main.tex", 16}}},
      {"box contents and pdfTeX warnings, 250", "box_dumps", "main.250.log",
       {{175, "chap/dump.tex", 2}, {179, "chap/dump.tex", 3}, {189, "main.tex", 6}, {194, "main.tex", 7},
        {199, "main.tex", 8}, {204, "main.tex", 9}, {209, "main.tex", 10}, {214, "main.tex", 11},
        {220, "main.tex", 14}, {225, "main.tex", 14}, {230, "main.tex", 15}, {235, "main.tex", 16}}},
      {"a runaway argument holding a stray )", "runaway", "main.79.log",
       {{48, "chap/one.tex", 2}, {60, "main.tex", 6}, {70, "chap/two.tex", 2}, {80, "main.tex", 8}}},
      {"a runaway argument, 250", "runaway", "main.250.log",
       {{45, "chap/one.tex", 2}, {57, "main.tex", 6}, {67, "chap/two.tex", 2}, {77, "main.tex", 8}}},
      // The last errors come after the main file has ended: no file is open,
      // and they belong to the main document, which the terminal's line names.
      {"file ended while scanning, then an emergency stop", "file_ended", "main.79.log",
       {{50, "main.tex", 3}, {60, "main.tex", 3}, {66, "main.tex", 4}, {78, "main.tex", kNone},
        {88, "main.tex", kNone}}},
      {"file ended while scanning in the main file, then input from the terminal", "file_ended",
       "main.continued.79.log",
       {{50, "main.tex", 3}, {56, "main.tex", 3}, {60, "main.tex", 4}, {67, "main.tex", kNone},
        {76, "chap/after.tex", 2}}},
      {"file ended while scanning, 250", "file_ended", "main.250.log",
       {{47, "main.tex", 3}, {57, "main.tex", 3}, {63, "main.tex", 4}, {75, "main.tex", kNone},
        {85, "main.tex", kNone}}},
      {"file ended while scanning, input from the terminal, 250", "file_ended", "main.continued.250.log",
       {{47, "main.tex", 3}, {53, "main.tex", 3}, {57, "main.tex", 4}, {64, "main.tex", kNone},
        {73, "chap/after.tex", 2}}},
      // Read right by the plain rules as well: the emergency stop's line.
      {"a missing \\input file without a terminal", "missing_input", "main.79.log", {{49, "main.tex", 3}}},
      {"a missing \\input file, Return at LaTeX's question", "missing_input", "main.return.79.log",
       {{49, "main.tex", kNone}, {57, "chap/next.tex", 2}, {62, "main.tex", 5}}},
      {"a missing \\input file without a terminal, 250", "missing_input", "main.250.log", {{46, "main.tex", 3}}},
      {"a missing \\input file, Return, 250", "missing_input", "main.return.250.log",
       {{46, "main.tex", kNone}, {53, "chap/next.tex", 2}, {58, "main.tex", 5}}},
      {"a \\typeout line starting with ! and a fatal pdfTeX error", "bang_lines", "main.79.log",
       {{95, "included.tex", 2}, {106, "main.tex", 7}, {116, "main.tex", kNone}}},
      {"a \\typeout line starting with !, 250", "bang_lines", "main.250.log",
       {{85, "included.tex", 2}, {96, "main.tex", 7}, {106, "main.tex", kNone}}},
      // Read right by the plain rules as well.
      {"messages while reading .aux, .toc and .bbl; a file read by two paths", "aux_toc_bbl", "main.79.log",
       {{32, "main.aux", kNone}, {52, "main.toc", 1}, {68, "main.tex", 5}, {80, "chap/one.tex", 2},
        {90, "chap/one.tex", 2}, {100, "main.bbl", 6}, {110, "main.bbl", 9}, {118, "main.tex", kNone}}},
      {"messages while reading .aux, .toc and .bbl, 250", "aux_toc_bbl", "main.250.log",
       {{29, "main.aux", kNone}, {49, "main.toc", 1}, {65, "main.tex", 5}, {77, "chap/one.tex", 2},
        {87, "chap/one.tex", 2}, {97, "main.bbl", 6}, {107, "main.bbl", 9}, {115, "main.tex", kNone}}},
      {"outline.sty, an Info, a warning without a line, H and then E at the prompts", "part_cases",
       "main.edit.79.log",
       {{28, "outline.sty", 2}, {55, "main.tex", kNone}, {59, "main.tex", 9}, {64, "chap/one.tex", 2},
        {76, "main.tex", 11}},
       true},
      {"outline.sty and the E answer, 250", "part_cases", "main.edit.250.log",
       {{27, "outline.sty", 2}, {53, "main.tex", kNone}, {57, "main.tex", 9}, {62, "chap/one.tex", 2},
        {74, "main.tex", 11}},
       true},
      {"errors in input files, Return and then E", "edit_in_input", "main.edit.79.log",
       {{48, "main.tex", 3}, {51, "chap/intro.tex", 3}, {57, "my parts/second part.tex", 2},
        {59, "my parts/second part.tex", 3}},
       true},
      {"errors in input files, Return and then E, 250", "edit_in_input", "main.edit.250.log",
       {{46, "main.tex", 3}, {49, "chap/intro.tex", 3}, {55, "my parts/second part.tex", 2},
        {57, "my parts/second part.tex", 3}},
       true},
      // The same situations under each engine: LuaTeX quotes names with
      // blanks, breaks before a UTF-8 character that would not fit and now
      // and then a byte late, and names the file to edit after E; XeTeX
      // counts characters, not bytes.
      {"pdfTeX: names holding the words line and Warning, a main document line-art.tex, a quoted name, 250",
       "word_names", "line-art.250.log",
       {{45, "sections/line-fitting.tex", 2}, {55, "sections/line-fitting.tex", 3}, {58, "dir line/part.tex", 2},
        {68, "Warning_notes.tex", 2}, {78, "my chapter.tex", 2}, {88, "my chapter.tex", 3}, {91, "line-art.tex", 8}}},
      {"pdfTeX: names holding the words line and Warning, a main document line-art.tex, a quoted name, 79",
       "word_names", "line-art.79.log",
       {{48, "sections/line-fitting.tex", 2}, {58, "sections/line-fitting.tex", 3}, {61, "dir line/part.tex", 2},
        {71, "Warning_notes.tex", 2}, {81, "my chapter.tex", 2}, {91, "my chapter.tex", 3}, {94, "line-art.tex", 8}}},
      {"LuaTeX: names holding the words line and Warning, a main document line-art.tex, a quoted name, 250",
       "word_names", "line-art.lua.250.log",
       {{79, "sections/line-fitting.tex", 2}, {89, "sections/line-fitting.tex", 3}, {92, "dir line/part.tex", 2},
        {102, "Warning_notes.tex", 2}, {112, "my chapter.tex", 2}, {122, "my chapter.tex", 3},
        {125, "line-art.tex", 8}}},
      {"LuaTeX: names holding the words line and Warning, a main document line-art.tex, a quoted name, 79",
       "word_names", "line-art.lua.79.log",
       {{91, "sections/line-fitting.tex", 2}, {101, "sections/line-fitting.tex", 3}, {104, "dir line/part.tex", 2},
        {114, "Warning_notes.tex", 2}, {124, "my chapter.tex", 2}, {134, "my chapter.tex", 3},
        {137, "line-art.tex", 8}}},
      {"XeTeX: names holding the words line and Warning, a main document line-art.tex, a quoted name, 250",
       "word_names", "line-art.xe.250.log",
       {{54, "sections/line-fitting.tex", 2}, {64, "sections/line-fitting.tex", 3}, {67, "dir line/part.tex", 2},
        {77, "Warning_notes.tex", 2}, {87, "my chapter.tex", 2}, {97, "my chapter.tex", 3}, {100, "line-art.tex", 8}}},
      {"XeTeX: names holding the words line and Warning, a main document line-art.tex, a quoted name, 79",
       "word_names", "line-art.xe.79.log",
       {{59, "sections/line-fitting.tex", 2}, {69, "sections/line-fitting.tex", 3}, {72, "dir line/part.tex", 2},
        {82, "Warning_notes.tex", 2}, {92, "my chapter.tex", 2}, {102, "my chapter.tex", 3}, {105, "line-art.tex", 8}}},
      {"pdfTeX: lines named on continuations, prose, Package: lines, active characters, errors as wide as the log, 250",
       "edge_errors", "main.250.log",
       {{72, "main.tex", 8}, {76, "main.tex", 9}, {80, "main.tex", kNone}, {83, "main.tex", 11}, {94, "main.tex", 14},
        {102, "main.tex", 15}, {107, "main.tex", 16}}},
      {"pdfTeX: lines named on continuations, prose, Package: lines, active characters, errors as wide as the log, 79",
       "edge_errors", "main.79.log",
       {{77, "main.tex", 8}, {81, "main.tex", 9}, {85, "main.tex", kNone}, {88, "main.tex", 11}, {99, "main.tex", 14},
        {107, "main.tex", 15}, {115, "main.tex", 16}}},
      {"LuaTeX: lines named on continuations, prose, Package: lines, active characters, errors as wide as the log, 250",
       "edge_errors", "main.lua.250.log",
       {{106, "main.tex", 8}, {110, "main.tex", 9}, {114, "main.tex", kNone}, {117, "main.tex", 11},
        {128, "main.tex", 13}, {139, "main.tex", 14}, {147, "main.tex", 15}, {152, "main.tex", 16}}},
      {"LuaTeX: lines named on continuations, prose, Package: lines, active characters, errors as wide as the log, 79",
       "edge_errors", "main.lua.79.log",
       {{119, "main.tex", 8}, {123, "main.tex", 9}, {127, "main.tex", kNone}, {130, "main.tex", 11},
        {141, "main.tex", 13}, {152, "main.tex", 14}, {160, "main.tex", 15}, {168, "main.tex", 16}}},
      {"XeTeX: lines named on continuations, prose, Package: lines, active characters, errors as wide as the log, 250",
       "edge_errors", "main.xe.250.log",
       {{27, kLineno, 290}, {82, "main.tex", 8}, {86, "main.tex", 9}, {90, "main.tex", kNone}, {93, "main.tex", 11},
        {104, "main.tex", 13}, {115, "main.tex", 14}, {123, "main.tex", 15}, {128, "main.tex", 16}}},
      {"XeTeX: lines named on continuations, prose, Package: lines, active characters, errors as wide as the log, 79",
       "edge_errors", "main.xe.79.log",
       {{30, kLineno, 290}, {88, "main.tex", 8}, {92, "main.tex", 9}, {96, "main.tex", kNone}, {99, "main.tex", 11},
        {110, "main.tex", 13}, {121, "main.tex", 14}, {129, "main.tex", 15}, {137, "main.tex", 16}}},
      {"pdfTeX: an emergency stop after the main file closed, no legal \\end, 250", "no_end", "main.250.log",
       {{45, "chap.tex", 2}, {55, "main.tex", kNone}}},
      {"pdfTeX: an emergency stop after the main file closed, no legal \\end, 79", "no_end", "main.79.log",
       {{48, "chap.tex", 2}, {58, "main.tex", kNone}}},
      {"LuaTeX: an emergency stop after the main file closed, no legal \\end, 250", "no_end", "main.lua.250.log",
       {{79, "chap.tex", 2}, {89, "main.tex", kNone}}},
      {"LuaTeX: an emergency stop after the main file closed, no legal \\end, 79", "no_end", "main.lua.79.log",
       {{91, "chap.tex", 2}, {101, "main.tex", kNone}}},
      {"XeTeX: an emergency stop after the main file closed, no legal \\end, 250", "no_end", "main.xe.250.log",
       {{54, "chap.tex", 2}, {64, "main.tex", kNone}}},
      {"XeTeX: an emergency stop after the main file closed, no legal \\end, 79", "no_end", "main.xe.79.log",
       {{59, "chap.tex", 2}, {69, "main.tex", kNone}}},
      {"pdfTeX: a runaway argument at the end of the main file, 250", "runaway_end", "main.250.log",
       {{45, "chap.tex", 2}, {57, "main.tex", kNone}, {67, "main.tex", kNone}}},
      {"pdfTeX: a runaway argument at the end of the main file, 79", "runaway_end", "main.79.log",
       {{48, "chap.tex", 2}, {60, "main.tex", kNone}, {70, "main.tex", kNone}}},
      {"LuaTeX: a runaway argument at the end of the main file, 250", "runaway_end", "main.lua.250.log",
       {{79, "chap.tex", 2}, {91, "main.tex", kNone}, {101, "main.tex", kNone}}},
      {"LuaTeX: a runaway argument at the end of the main file, 79", "runaway_end", "main.lua.79.log",
       {{91, "chap.tex", 2}, {103, "main.tex", kNone}, {113, "main.tex", kNone}}},
      {"XeTeX: a runaway argument at the end of the main file, 250", "runaway_end", "main.xe.250.log",
       {{54, "chap.tex", 2}, {66, "main.tex", kNone}, {76, "main.tex", kNone}}},
      {"XeTeX: a runaway argument at the end of the main file, 79", "runaway_end", "main.xe.79.log",
       {{59, "chap.tex", 2}, {71, "main.tex", kNone}, {81, "main.tex", kNone}}},
      {"pdfTeX: the backends' warnings of duplicate destinations, 250", "backend", "main.250.log",
       {{181, "main.tex", 7}, {186, "main.tex", 8}, {191, "main.tex", 8}, {197, "main.tex", kNone}}},
      {"pdfTeX: the backends' warnings of duplicate destinations, 79", "backend", "main.79.log",
       {{207, "main.tex", 7}, {212, "main.tex", 8}, {218, "main.tex", 8}, {225, "main.tex", kNone}}},
      {"LuaTeX: the backends' warnings of duplicate destinations, 250", "backend", "main.lua.250.log",
       {{215, "main.tex", 7}, {220, "main.tex", kNone}, {222, "main.tex", kNone}, {225, "main.tex", kNone}}},
      {"LuaTeX: the backends' warnings of duplicate destinations, 79", "backend", "main.lua.79.log",
       {{251, "main.tex", 7}, {256, "main.tex", kNone}, {258, "main.tex", kNone}, {261, "main.tex", kNone}}},
      {"XeTeX: the backends' warnings of duplicate destinations, 250", "backend", "main.xe.250.log",
       {{192, "main.tex", 7}, {198, "main.tex", kNone}}},
      {"XeTeX: the backends' warnings of duplicate destinations, 79", "backend", "main.xe.79.log",
       {{221, "main.tex", 7}, {227, "main.tex", kNone}}},
      {"LuaTeX: fontspec and a missing font, UTF-8 names, warnings and box contents broken by the engine, 250",
       "fonts", "main.lua.250.log",
       {{110, "main.tex", 5}, {147, "main.tex", 5}, {163, "main.tex", 5}, {269, "main.tex", 6}, {274, kKapitel, 2},
        {285, "main.tex", 8}, {288, "main.tex", 6}}},
      {"LuaTeX: fontspec and a missing font, UTF-8 names, warnings and box contents broken by the engine, 79",
       "fonts", "main.lua.79.log",
       {{134, "main.tex", 5}, {171, "main.tex", 5}, {187, "main.tex", 5}, {301, "main.tex", 6}, {311, kKapitel, 2},
        {322, "main.tex", 8}, {328, "main.tex", 6}}},
      {"XeTeX: fontspec and a missing font, UTF-8 names, warnings and box contents broken by the engine, 250",
       "fonts", "main.xe.250.log",
       {{80, "main.tex", 5}, {107, "main.tex", 5}, {122, "main.tex", 5}, {229, "main.tex", 6}, {234, kKapitel, 2},
        {245, "main.tex", 8}, {248, "main.tex", 6}}},
      {"XeTeX: fontspec and a missing font, UTF-8 names, warnings and box contents broken by the engine, 79",
       "fonts", "main.xe.79.log",
       {{88, "main.tex", 5}, {115, "main.tex", 5}, {130, "main.tex", 5}, {245, "main.tex", 6}, {253, kKapitel, 2},
        {264, "main.tex", 8}, {268, "main.tex", 6}}},
      {"pdfTeX: E at an error in a quoted name; LuaTeX names the file to edit, 250", "lua_edit", "main.edit.250.log",
       {{45, "parts/broken.tex", 2}, {50, "my chapter.tex", 2}},
       true},
      {"pdfTeX: E at an error in a quoted name; LuaTeX names the file to edit, 79", "lua_edit", "main.edit.79.log",
       {{48, "parts/broken.tex", 2}, {53, "my chapter.tex", 2}},
       true},
      {"LuaTeX: E at an error in a quoted name; LuaTeX names the file to edit, 250",
       "lua_edit", "main.lua.edit.250.log",
       {{79, "parts/broken.tex", 2}, {84, "my chapter.tex", 2}},
       true},
      {"LuaTeX: E at an error in a quoted name; LuaTeX names the file to edit, 79", "lua_edit", "main.lua.edit.79.log",
       {{91, "parts/broken.tex", 2}, {96, "my chapter.tex", 2}},
       true},
      {"XeTeX: E at an error in a quoted name; LuaTeX names the file to edit, 250", "lua_edit", "main.xe.edit.250.log",
       {{54, "parts/broken.tex", 2}, {59, "my chapter.tex", 2}},
       true},
      {"XeTeX: E at an error in a quoted name; LuaTeX names the file to edit, 79", "lua_edit", "main.xe.edit.79.log",
       {{59, "parts/broken.tex", 2}, {64, "my chapter.tex", 2}},
       true},
      {"LuaTeX: box contents; the backend writes its warnings without context, 79", "box_dumps", "main.lua.79.log",
       {{245, "chap/dump.tex", 2}, {249, "chap/dump.tex", 3}, {259, "main.tex", 6}, {264, "main.tex", 7},
        {269, "main.tex", 8}, {275, "main.tex", 9}, {281, "main.tex", 10}, {287, "main.tex", 11},
        {293, "main.tex", kNone}, {295, "main.tex", kNone}, {297, "main.tex", kNone}, {298, "main.tex", 16}}},
      {"LuaTeX: box contents; the backend writes its warnings without context, 250", "box_dumps", "main.lua.250.log",
       {{209, "chap/dump.tex", 2}, {213, "chap/dump.tex", 3}, {223, "main.tex", 6}, {228, "main.tex", 7},
        {233, "main.tex", 8}, {238, "main.tex", 9}, {243, "main.tex", 10}, {248, "main.tex", 11},
        {254, "main.tex", kNone}, {256, "main.tex", kNone}, {258, "main.tex", kNone}, {259, "main.tex", 16}}},
      {"XeTeX: box contents; the backend writes its warnings without context, 79", "box_dumps", "main.xe.79.log",
       {{215, "chap/dump.tex", 2}, {219, "chap/dump.tex", 3}, {229, "main.tex", 6}, {234, "main.tex", 7},
        {239, "main.tex", 8}, {245, "main.tex", 9}, {251, "main.tex", 10}, {257, "main.tex", 11},
        {263, "main.tex", 16}}},
      {"XeTeX: box contents; the backend writes its warnings without context, 250", "box_dumps", "main.xe.250.log",
       {{186, "chap/dump.tex", 2}, {190, "chap/dump.tex", 3}, {200, "main.tex", 6}, {205, "main.tex", 7},
        {210, "main.tex", 8}, {215, "main.tex", 9}, {220, "main.tex", 10}, {225, "main.tex", 11},
        {231, "main.tex", 16}}},
      {"XeTeX: a \\typeout line starting with !; XeTeX's picture errors, 79", "bang_lines", "main.xe.79.log",
       {{84, "included.tex", 2}, {95, "main.tex", 7}, {104, "main.tex", 8}, {114, "main.tex", 8}}},
      {"XeTeX: a \\typeout line starting with !; XeTeX's picture errors, 250", "bang_lines", "main.xe.250.log",
       {{76, "included.tex", 2}, {87, "main.tex", 7}, {96, "main.tex", 8}, {106, "main.tex", 8}}},
  };
  for (const FixtureCase& c : cases) {
    // The trace lasts for one turn of the loop and is attached to each failure in it. The checks
    // below share their source lines among all rows, so without it a failure would not tell which
    // log it came from.
    SCOPED_TRACE(std::string(c.what) + " (" + c.fixture + "/" + c.log + ")");
    logscan_test::FixtureScan scan = ScanFixture(c.fixture, c.log);
    // The log itself must hold index 0. The test of the file read by two paths relies on the same
    // numbering when it expects a source file at index 1 or above.
    EXPECT_EQ(scan.state.LogFileIndex, 0);
    // EXPECT and not ASSERT: a mismatch in one log is recorded and the loop goes on, so a single
    // run shows every log that a change to the scanner affects.
    EXPECT_EQ(scan.messages(), c.messages);
    // Checked in both directions. An E that goes unnoticed fails the rows with true, and ordinary
    // text taken for that answer fails the others.
    EXPECT_EQ(scan.state.EditRequested, c.editRequested);
  }
}

// The documents of the pdfTeX cases typeset by LuaTeX and XeTeX: each
// message on the same file and line as in pdfTeX's log (the log lines
// differ). Box contents and XeTeX's picture errors differ by engine and
// have rows of their own above.
TEST(FixtureLogsTest, EveryEngineGivesTheSameMessages) {
  // A pair of logs of the same document. No expected messages are stored here: pdfTeX's result is
  // the reference, and the table of the first test fixes that result for the fixtures that appear
  // in both. An error that hits both logs of a pair in the same way would pass here and has to be
  // caught there.
  struct EngineCase {
    const char* fixture;
    const char* pdfTeXLog;
    const char* engineLog;
    // Set for search_dirs, whose log lies one directory below its sources. Names such as
    // chap/one.tex then cannot be found from the log's own directory, and the scan needs the
    // fixture's root as a search directory.
    bool alongSearchDirectories = false;  // TeX wrote the log into out/
  };
  const EngineCase cases[] = {
      {"wrapped_names", "main.79.log", "main.lua.79.log"},
      {"wrapped_names", "main.79.log", "main.xe.79.log"},
      {"wrapped_names", "main.250.log", "main.lua.250.log"},
      {"wrapped_names", "main.250.log", "main.xe.250.log"},
      {"blank_names", "main.79.log", "main.lua.79.log"},
      {"blank_names", "main.79.log", "main.xe.79.log"},
      {"blank_names", "main.250.log", "main.lua.250.log"},
      {"blank_names", "main.250.log", "main.xe.250.log"},
      {"page_marks", "main.79.log", "main.lua.79.log"},
      {"page_marks", "main.79.log", "main.xe.79.log"},
      {"page_marks", "main.250.log", "main.lua.250.log"},
      {"page_marks", "main.250.log", "main.xe.250.log"},
      {"multiline_warnings", "main.79.log", "main.lua.79.log"},
      {"multiline_warnings", "main.79.log", "main.xe.79.log"},
      {"multiline_warnings", "main.250.log", "main.lua.250.log"},
      {"multiline_warnings", "main.250.log", "main.xe.250.log"},
      {"runaway", "main.79.log", "main.lua.79.log"},
      {"runaway", "main.79.log", "main.xe.79.log"},
      {"runaway", "main.250.log", "main.lua.250.log"},
      {"runaway", "main.250.log", "main.xe.250.log"},
      {"bang_lines", "main.79.log", "main.lua.79.log"},
      {"bang_lines", "main.250.log", "main.lua.250.log"},
      {"aux_toc_bbl", "main.79.log", "main.lua.79.log"},
      {"aux_toc_bbl", "main.79.log", "main.xe.79.log"},
      {"aux_toc_bbl", "main.250.log", "main.lua.250.log"},
      {"aux_toc_bbl", "main.250.log", "main.xe.250.log"},
      {"part_cases", "main.edit.79.log", "main.lua.edit.79.log"},
      {"part_cases", "main.edit.79.log", "main.xe.edit.79.log"},
      {"part_cases", "main.edit.250.log", "main.lua.edit.250.log"},
      {"part_cases", "main.edit.250.log", "main.xe.edit.250.log"},
      {"edit_in_input", "main.edit.79.log", "main.lua.edit.79.log"},
      {"edit_in_input", "main.edit.79.log", "main.xe.edit.79.log"},
      {"edit_in_input", "main.edit.250.log", "main.lua.edit.250.log"},
      {"edit_in_input", "main.edit.250.log", "main.xe.edit.250.log"},
      {"file_ended", "main.79.log", "main.lua.79.log"},
      {"file_ended", "main.79.log", "main.xe.79.log"},
      {"file_ended", "main.continued.79.log", "main.lua.continued.79.log"},
      {"file_ended", "main.continued.79.log", "main.xe.continued.79.log"},
      {"file_ended", "main.250.log", "main.lua.250.log"},
      {"file_ended", "main.250.log", "main.xe.250.log"},
      {"file_ended", "main.continued.250.log", "main.lua.continued.250.log"},
      {"file_ended", "main.continued.250.log", "main.xe.continued.250.log"},
      {"missing_input", "main.79.log", "main.lua.79.log"},
      {"missing_input", "main.79.log", "main.xe.79.log"},
      {"missing_input", "main.return.79.log", "main.lua.return.79.log"},
      {"missing_input", "main.return.79.log", "main.xe.return.79.log"},
      {"missing_input", "main.250.log", "main.lua.250.log"},
      {"missing_input", "main.250.log", "main.xe.250.log"},
      {"missing_input", "main.return.250.log", "main.lua.return.250.log"},
      {"missing_input", "main.return.250.log", "main.xe.return.250.log"},
      {"search_dirs", "out/main.79.log", "out/main.lua.79.log", true},
      {"search_dirs", "out/main.79.log", "out/main.xe.79.log", true},
      {"search_dirs", "out/main.250.log", "out/main.lua.250.log", true},
      {"search_dirs", "out/main.250.log", "out/main.xe.250.log", true},
  };
  auto places = [](const logscan_test::FixtureScan& scan) {
    std::vector<std::pair<std::string, int>> found;
    for (const Found& message : scan.messages()) found.emplace_back(message.file, message.sourceLine);
    return found;
  };
  for (const EngineCase& c : cases) {
    SCOPED_TRACE(std::string(c.fixture) + "/" + c.engineLog);
    // Both scans of a pair get the same search directories, so that a difference between them can
    // only stem from the logs.
    std::string searchDirs = c.alongSearchDirectories ? logscan_test::FixturePath(c.fixture) : "";
    logscan_test::FixtureScan pdfTeX = ScanFixture(c.fixture, c.pdfTeXLog, searchDirs);
    logscan_test::FixtureScan engine = ScanFixture(c.fixture, c.engineLog, searchDirs);
    // Two empty lists are equal, so without this check a pair would pass although nothing was
    // found in either log. ASSERT ends the whole test at this point, and the pairs after it are
    // not run.
    ASSERT_FALSE(pdfTeX.messages().empty());
    // The engine's list is the value under test and pdfTeX's the expected one; a failure prints
    // them in this order.
    EXPECT_EQ(places(engine), places(pdfTeX));
    EXPECT_EQ(engine.state.EditRequested, pdfTeX.state.EditRequested);
  }
}

// The first test looks only at where messages belong; this one looks at what they say. It picks
// messages by their position in the log order, so the indexes are those of the matching rows in
// the table of the first test.
TEST(FixtureLogsTest, MessageTextsUndoTheLineBreaks) {
  logscan_test::FixtureScan scan = ScanFixture("multiline_warnings", "main.79.log");
  // Must come before the indexing below: details[7] on a shorter vector would be undefined
  // behaviour, and ASSERT leaves the test first. The 14 agrees with the 14 messages listed for
  // this log in the first test.
  ASSERT_EQ(scan.details.size(), 14u);
  EXPECT_EQ(scan.details[7].text, "LaTeX Warning: Reference `xxxxxxxxxxxxxxxx' on page 1 undefined on input line 12.");
  EXPECT_EQ(scan.details[4].text, "Package mypkg Warning: Package first");
  EXPECT_EQ(scan.details[4].kind, logscan::MessageKind::kWarning);

  logscan_test::FixtureScan errors = ScanFixture("runaway", "main.79.log");
  ASSERT_EQ(errors.details.size(), 4u);
  // TeX marks an error with "! " at the start of the line, and the stored text leaves that mark
  // out. Warnings, by contrast, keep their heading, as the expected texts above show.
  EXPECT_EQ(errors.details[1].text, "Paragraph ended before \\short was complete.");
  EXPECT_EQ(errors.details[1].kind, logscan::MessageKind::kError);
}

// Both readings of the chapter must lead to a single entry, since otherwise messages about the
// same file would be spread over two. The entries are counted by name, not just looked up, because
// a lookup would succeed even with a duplicate in the list.
TEST(FixtureLogsTest, AFileReadByTwoPathsIsOneSourceFile) {
  logscan_test::FixtureScan scan = ScanFixture("aux_toc_bbl", "main.79.log");
  int chapters = 0;
  for (const std::string& name : scan.state.SourceFiles.names())
    if (name.ends_with("/chap/one.tex")) ++chapters;
  // Exactly one: 2 would mean that the two paths were kept apart, and 0 that the chapter was never
  // entered.
  EXPECT_EQ(chapters, 1);
  // The lookup uses the full path from the fixture's base, which shows under which of the two
  // spellings the file is kept. An index of 0 would be the log's.
  EXPECT_GE(scan.state.SourceFiles.indexOf(scan.base + "/chap/one.tex"), 1);
}

// TeX ran in the document's directory and wrote its log to out/: the
// sources are found along the search directories.
TEST(FixtureLogsTest, SourcesAreFoundAlongTheSearchDirectories) {
  const std::string root = logscan_test::FixturePath("search_dirs");
  // The list is separated by semicolons, and its first directory is one that does not hold the
  // sources. The search must therefore go on after a miss and find them in the second.
  logscan_test::FixtureScan found = ScanFixture("search_dirs", "out/main.79.log", "/nowhere;" + root);
  // The files come out relative to the document's directory although the log lies in out/. The
  // vector stands in parentheses because the preprocessor would otherwise split the macro's
  // arguments at the commas inside the braces.
  EXPECT_EQ(found.messages(), (std::vector<Found>{{48, "chap/one.tex", 2}, {58, "main.tex", 4}}));
  // The same document without search directories: its names are not found from out/, where the log
  // lies. That this log does hold messages is shown by the engine test, which scans it with the
  // root given and requires a list that is not empty, so the empty result here comes from the
  // missing directories.
  logscan_test::FixtureScan notFound = ScanFixture("search_dirs", "out/main.250.log");
  EXPECT_TRUE(notFound.messages().empty()) << "no file of the log is found, so no message has a file";
}

}  // namespace
