// qblog on the fixture logs of the log scanner: what it prints, where it
// complains, and its exit codes.

#include "qblog/qblog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/current_directory.h"
#include "support/scratch_directory.h"
#include "support/test_files.h"

namespace {

// Has to be an absolute path: RunIn changes the current directory before the logs are opened, and
// one test below drops the first character as the leading slash.
const std::string kFixtures = std::string(QB_SOURCE_DIR) + "/tests/logscan/fixtures";

// The exit code stays at -1 when RunIn could not enter the directory, so a check against one of
// the codes of qblog fails.
struct QbLogRun {
  int exitCode = -1;
  std::string output;
  std::string errors;
};

// The current directory belongs to the whole process, so it is noted first and set back after the
// run; otherwise the next test would start elsewhere. The arguments are views: the strings behind
// them must live until the call returns, as a temporary in the caller's argument list does.
QbLogRun RunIn(const std::string& directory, std::vector<std::string_view> arguments) {
  std::string before = platform::CurrentDirectory();
  QbLogRun run;
  if (!platform::ChangeDirectory(directory)) return run;
  run.exitCode = qblog::RunQbLog(arguments, run.output, run.errors);
  platform::ChangeDirectory(before);
  return run;
}

// The whole output is compared, which fixes the number and the order of the messages too.
// main.tex:6 between the two chapters shows that closing a chapter's file makes main.tex the
// current one again.
TEST(QbLogTest, PrintsEachMessageAsFileLineText) {
  QbLogRun run = RunIn(kFixtures + "/runaway", {"main.79.log"});
  EXPECT_EQ(run.exitCode, qblog::kExitErrors);
  EXPECT_EQ(run.output,
            "chap/one.tex:2: Undefined control sequence.\n"
            "main.tex:6: Paragraph ended before \\short was complete.\n"
            "chap/two.tex:2: Undefined control sequence.\n"
            "main.tex:8: Undefined control sequence.\n");
  EXPECT_EQ(run.errors, "");
}

TEST(QbLogTest, NamesOutsideTheCurrentDirectoryStayFull) {
  QbLogRun run = RunIn(kFixtures, {"runaway/main.79.log"});
  EXPECT_NE(run.output.find("runaway/chap/one.tex:2: Undefined control sequence.\n"), std::string::npos) << run.output;
  QbLogRun elsewhere = RunIn("/", {kFixtures + "/runaway/main.79.log"});
  EXPECT_NE(elsewhere.output.find(kFixtures.substr(1) + "/runaway/chap/one.tex:2:"), std::string::npos)
      << "below / the name loses only its first slash:\n" << elsewhere.output;
}

TEST(QbLogTest, WarningsWithoutALineShowLineZeroAndTheTextWithoutLineBreaks) {
  QbLogRun run = RunIn(kFixtures + "/multiline_warnings", {"main.79.log"});
  EXPECT_EQ(run.exitCode, qblog::kExitNoErrors) << "warnings only";
  EXPECT_NE(run.output.find("main.tex:0: Package mypkg Warning: Without a source\n"), std::string::npos);
  EXPECT_NE(run.output.find("main.tex:12: LaTeX Warning: Reference `xxxxxxxxxxxxxxxx' on page 1 undefined on input "
                            "line 12.\n"),
            std::string::npos);
}

// After the last file closed a message belongs to the main document; before
// the first opened, it names the log and its line there.
TEST(QbLogTest, AMessageWhileNoFileIsOpen) {
  QbLogRun after = RunIn(kFixtures + "/file_ended", {"main.79.log"});
  EXPECT_NE(after.output.find("main.tex:0: File ended while scanning use of \\textbf .\n"), std::string::npos)
      << after.output;
  EXPECT_NE(after.output.find("main.tex:0: Emergency stop.\n"), std::string::npos) << after.output;

  // The warning is the third line of this log and the parenthesis that opens early.tex comes on
  // the fourth, so the expected place is early.log:3, although early.tex exists beside it.
  test_support::ScratchDirectory directory("qblog_test");
  test_support::WriteFile(directory.file("early.log"),
                          "This is pdfTeX\n**early.tex\nLaTeX Warning: Early.\n(./early.tex)\n");
  test_support::WriteFile(directory.file("early.tex"), "text\n");
  QbLogRun before = RunIn(directory.path(), {"early.log"});
  EXPECT_EQ(before.output, "early.log:3: LaTeX Warning: Early.\n");
}

// Each situation of the fixtures from every engine: qblog names the file
// and line.
TEST(QbLogTest, EveryEngineGivesFileAndLine) {
  struct Case {
    const char* fixture;
    const char* log;
    const char* line;  // one of the lines printed
  };
  // The word_names rows expect files whose names hold a blank or the words line and Warning, which
  // also occur in messages. Each expected text ends with a line break, so further text on the same
  // line makes the row fail.
  const Case cases[] = {
      {"word_names", "line-art.79.log", "sections/line-fitting.tex:2: Undefined control sequence.\n"},
      {"word_names", "line-art.lua.79.log", "dir line/part.tex:2: Undefined control sequence.\n"},
      {"word_names", "line-art.lua.250.log", "my chapter.tex:2: Undefined control sequence.\n"},
      {"word_names", "line-art.xe.79.log", "Warning_notes.tex:2: Undefined control sequence.\n"},
      {"edge_errors", "main.79.log",
       "main.tex:14: An error whose message is exactly as long as the line width of TeX, so, okay.\n"},
      {"edge_errors", "main.xe.250.log", "main.tex:13: Undefined control sequence.\n"},
      {"edge_errors", "main.lua.79.log", "main.tex:8: Package mypkg Warning: First line of warning\n"},
      {"runaway_end", "main.lua.79.log", "main.tex:0: File ended while scanning use of \\textbf .\n"},
      {"backend", "main.lua.79.log",
       "main.tex:0: warning  (pdf backend): ignoring duplicate destination with the name 'dup'\n"},
      {"lua_edit", "main.lua.edit.79.log", "my chapter.tex:2: Undefined control sequence.\n"},
      {"fonts", "main.xe.79.log", "main.tex:5: Package fontspec Error: The font \"NoSuchFontAnywhere\" cannot be found.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fixture) + "/" + c.log);
    QbLogRun run = RunIn(kFixtures + "/" + c.fixture, {c.log});
    EXPECT_NE(run.output.find(c.line), std::string::npos) << run.output;
  }
}

TEST(QbLogTest, SearchDirectoriesAndLineWidthsFromTheCommandLine) {
  // -I is given in both forms, with its directory as the next argument and joined to it. The first
  // directory does not hold the chapter, so the search has to go on to the parent of the log's
  // directory.
  QbLogRun run = RunIn(kFixtures + "/search_dirs/out", {"-I", "/nowhere", "-I..", "--max-print-line=100", "main.79.log"});
  EXPECT_EQ(run.exitCode, qblog::kExitErrors);
  EXPECT_NE(run.output.find("chap/one.tex:2: Undefined control sequence.\n"), std::string::npos) << run.output;
}

TEST(QbLogTest, ExitCodesAndComplaints) {
  struct Case {
    const char* what;
    std::vector<std::string_view> arguments;
    int exitCode;
    const char* inErrors;  // empty: nothing
  };
  // A log that cannot be read outweighs errors found: runaway alone gives kExitErrors, but
  // together with missing.log it gives kExitTrouble. The last row gets as far as trying to read
  // -x.log, which shows that -- ended the options.
  const Case cases[] = {
      {"a log without errors", {"multiline_warnings/main.79.log"}, qblog::kExitNoErrors, ""},
      {"a log with errors", {"box_dumps/main.79.log"}, qblog::kExitErrors, ""},
      {"a log that cannot be read, the others still scanned",
       {"multiline_warnings/main.79.log", "missing.log", "runaway/main.79.log"}, qblog::kExitTrouble,
       "qblog: cannot read missing.log\n"},
      {"a directory", {"runaway"}, qblog::kExitTrouble, "qblog: cannot read runaway\n"},
      {"an unknown option", {"--frobnicate", "runaway/main.79.log"}, qblog::kExitTrouble,
       "qblog: unknown option --frobnicate\n"},
      {"-I without a directory", {"runaway/main.79.log", "-I"}, qblog::kExitTrouble,
       "qblog: option -I needs a directory\n"},
      {"a bad width", {"--max-print-line=wide"}, qblog::kExitTrouble, "qblog: bad number in --max-print-line=wide\n"},
      {"a name after -- that looks like an option", {"--", "-x.log"}, qblog::kExitTrouble, "qblog: cannot read -x.log\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QbLogRun run = RunIn(kFixtures, c.arguments);
    EXPECT_EQ(run.exitCode, c.exitCode);
    // Only the start is compared, so more text may follow the complaint. With an empty inErrors
    // this comparison holds for whatever was written, hence the separate check below.
    EXPECT_EQ(run.errors.substr(0, std::string(c.inErrors).size()), c.inErrors);
    if (!*c.inErrors) {
      EXPECT_EQ(run.errors, "");
    }
  }
  EXPECT_NE(RunIn(kFixtures, {"missing.log", "runaway/main.79.log"}).output.find("chap/one.tex:2:"),
            std::string::npos);
}

TEST(QbLogTest, HelpTellsTheFormAndTheExitCodes) {
  QbLogRun run = RunIn(kFixtures, {"--help"});
  EXPECT_EQ(run.exitCode, qblog::kExitNoErrors);
  for (const char* part : {"Usage: qblog", "FILE:LINE: TEXT", "-I DIR", "--max-print-line=N", "Exit codes:",
                           "  0  no log", "  1  a log holds an error", "  2  a log could not be read"})
    EXPECT_NE(run.output.find(part), std::string::npos) << part;
}

// The buffer hands on every byte in order, also where a text or a number
// meets its end or a text is longer than the whole buffer.
TEST(QbLogOutputBufferTest, HandsOnEveryByteInOrder) {
  // The cases count from this size to reach the buffer's end. It has to follow the size
  // OutputBuffer uses, or they no longer meet that edge.
  constexpr std::size_t kBuffer = 64 * 1024;
  struct Case {
    const char* what;
    std::size_t before;  // bytes appended first
    std::string text;    // then this text
    long number;         // and this number
  };
  // With kBuffer - 3 bytes before it, "crossing" has room for 3 of its 8 letters. The lowest long
  // needs 20 characters where 12 are left, the highest 19 where 1 is left. The lowest is written
  // as a subtraction because 9223372036854775808 does not fit a long. The last text has 196625
  // bytes, so it needs at least four pieces.
  const Case cases[] = {
      {"all in the buffer", 10, "file.tex:", 12},
      {"a text that fills the buffer exactly", 0, std::string(kBuffer, 't'), 7},
      {"a text that crosses the buffer's end", kBuffer - 3, "crossing", 42},
      {"a number where few bytes are left", kBuffer - 12, "", -9223372036854775807L - 1},
      {"a number where one byte is left", kBuffer - 1, "", 9223372036854775807L},
      {"a text longer than the buffer", 5, std::string(3 * kBuffer + 17, 'x'), 0},
  };
  for (const Case& c : cases) {
    for (bool all : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (all ? ", all at once" : ", piece by piece"));
      std::string handedOn;
      std::size_t largestPiece = 0;
      {
        // The inner block ends the buffer's life before the result is compared. Nothing here asks
        // for the bytes still held, so they have to be handed on when the buffer is destroyed.
        qblog::OutputBuffer buffer([&](std::string_view bytes) {
          handedOn.append(bytes);
          largestPiece = std::max(largestPiece, bytes.size());
        });
        buffer.append(std::string(c.before, 'b'));
        if (all) buffer.appendAll(std::string_view(c.text), c.number, std::string_view("\n"));
        else buffer.append(c.text).appendNumber(c.number).append("\n");
      }
      // EXPECT_TRUE on the comparison reports just the size on failure; EXPECT_EQ would print both
      // texts, here up to 196632 bytes each.
      EXPECT_TRUE(handedOn == std::string(c.before, 'b') + c.text + std::to_string(c.number) + "\n")
          << "handed on " << handedOn.size() << " bytes";
      EXPECT_LE(largestPiece, kBuffer);
    }
  }
}

// The built program, with a log on its standard input.
TEST(QbLogProgramTest, ReadsTheStandardInputWithoutALogFile) {
  // The shell opens main.79.log after the cd, so the name is looked up in the fixture's directory.
  // If the cd fails, the program is not started and the output check fails.
  std::string command = "cd '" + kFixtures + "/runaway' && '" + std::string(QB_BINARY_DIR) + "/bin/qblog' < main.79.log";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char chunk[512];
  for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) output.append(chunk, n);
  // pclose waits for the shell, whose exit status is that of its last command, here qblog.
  int status = pclose(pipe);
  EXPECT_EQ(WEXITSTATUS(status), qblog::kExitErrors);
  EXPECT_NE(output.find("chap/two.tex:2: Undefined control sequence.\n"), std::string::npos) << output;
}

}  // namespace
