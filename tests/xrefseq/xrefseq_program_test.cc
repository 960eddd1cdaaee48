// Runs the built sorter the way a user does and checks what it prints,
// its exit code and the files it leaves.

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "support/other_user.h"
#include "xrefseq/program_run_support.h"

namespace xrefseq_test {
namespace {

// Compared with the whole of standard output, so each blank and line break in it counts.
const std::string kUsage =
    "Usage: XREFSEQ source dest [BEA]\n"
    " with B = BegXRef\n"
    "      E = EndXRef\n"
    "      A = AliasCh\n";
const std::string kReadMessage = "Can't read input file.\n";
const std::string kWriteMessage = "Can't write output file.\n";
// Put into an output file before a run, so that an untouched file can be told from a rewritten
// one.
const std::string kOldOutput = "old output\r\n";

std::string Fixture(const std::string& name) {
  return ReadFile(std::string(QB_SOURCE_DIR) + "/tests/xrefseq/fixtures/" + name);
}

// stat follows links, so a link yields the bits of its target. Should stat fail, the zeroed status
// gives 0, which cannot pass for the 0640 expected below.
unsigned PermissionBits(const std::string& path) {
  struct stat status {};
  stat(path.c_str(), &status);
  return status.st_mode & 0777;
}

TEST(XrefseqProgram, ShowsUsageForAWrongNumberOfArguments) {
  ScratchDirectory scratch;
  WriteFile(scratch.file("in"), "{b}\r\n{a}\r\n");
  const std::vector<std::vector<std::string>> argumentLists = {
      {},
      {scratch.file("in")},
      {scratch.file("in"), scratch.file("out"), "{}|", "extra"},
  };
  for (const std::vector<std::string>& arguments : argumentLists) {
    ProgramRun run = RunProgram(ProgramPath(), arguments);
    EXPECT_EQ(run.exitCode, 1) << arguments.size();
    EXPECT_EQ(run.standardOutput, kUsage) << arguments.size();
  }
  // The last list names an output, and even that run must not have created it.
  EXPECT_EQ(scratch.names(), std::vector<std::string>{"in"});
  EXPECT_EQ(RunProgram(ProgramPath("xrefseq"), {}).standardOutput, kUsage);
}

TEST(XrefseqProgram, SortsTheFixtureIndex) {
  ScratchDirectory scratch;
  WriteFile(scratch.file("index.src"), Fixture("ordering.idx"));
  ProgramRun run = RunProgram(ProgramPath(), {scratch.file("index.src"), scratch.file("index.out")});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.standardOutput, "");
  EXPECT_EQ(ReadFile(scratch.file("index.out")), Fixture("ordering.sorted"));
}

TEST(XrefseqProgram, WritesDefinedResultsForOddInputs) {
  struct Case {
    const char* what;
    std::string input;
    std::vector<std::string> markup;  // the optional third argument
    std::string output;
  };
  // Output lines end in \r\n whatever ended them in the input. Lines without a key come first and
  // keep their order, as the empty line and Title do. With the markup "<" there is no end mark, so
  // the keys are "a>z" and "a>b" and the second line moves up; cut at '>', both keys would be "a".
  const Case cases[] = {
      {"empty input", "", {}, ""},
      {"no final line end", "{b}\r\n{a}", {}, "{a}\r\n{b}\r\n"},
      {"Linux line ends", "{b}\n{c}\n{a}\n", {}, "{a}\r\n{b}\r\n{c}\r\n"},
      {"blank lines and headings first", "{b}\r\n\r\nTitle\r\n{a}\r\n", {}, "\r\nTitle\r\n{a}\r\n{b}\r\n"},
      {"own markup", "<b>\r\n{0}\r\n<a!z>\r\n", {"<>!"}, "{0}\r\n<a!z>\r\n<b>\r\n"},
      {"short markup ends keys at the line end", "<a>z\r\n<a>b\r\n", {"<"}, "<a>b\r\n<a>z\r\n"},
      {"long lines", "{b" + std::string(300, 'x') + "}\r\n{a}\r\n", {},
       "{a}\r\n{b" + std::string(300, 'x') + "}\r\n"},
  };
  for (const Case& c : cases) {
    ScratchDirectory scratch;
    WriteFile(scratch.file("in"), c.input);
    std::vector<std::string> arguments = {scratch.file("in"), scratch.file("out")};
    arguments.insert(arguments.end(), c.markup.begin(), c.markup.end());
    ProgramRun run = RunProgram(ProgramPath(), arguments);
    EXPECT_EQ(run.exitCode, 0) << c.what;
    EXPECT_EQ(run.standardOutput, "") << c.what;
    EXPECT_EQ(ReadFile(scratch.file("out")), c.output) << c.what;
  }
}

// Checks that no line is lost, added or altered, whatever bytes it holds; the order is left to the
// other tests.
TEST(XrefseqProgram, SortsBinaryInputAsLines) {
  // The C++ standard fixes the sequence mt19937 gives for a seed, and the plain remainders below
  // avoid the distributions, whose results may differ between libraries. The same 500 lines of at
  // most 39 bytes are therefore tested in each run.
  std::mt19937 random(7);
  std::vector<std::string> lines;
  std::string input;
  for (int i = 0; i < 500; ++i) {
    std::string line;
    for (std::size_t k = random() % 40; k > 0; --k) {
      char byte = static_cast<char>(random() % 256);
      if (byte != '\n') line += byte;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    input += line + "\r\n";
  }
  ScratchDirectory scratch;
  WriteFile(scratch.file("in"), input);
  ProgramRun run = RunProgram(ProgramPath(), {scratch.file("in"), scratch.file("out")});
  ASSERT_EQ(run.exitCode, 0);

  std::string output = ReadFile(scratch.file("out"));
  std::vector<std::string> written;
  // Cuts at each \r\n; a lone '\r' stays inside its line. Text after the last \r\n is not
  // collected, but the size check at the end would show it.
  for (std::size_t start = 0, end; (end = output.find("\r\n", start)) != std::string::npos; start = end + 2)
    written.push_back(output.substr(start, end - start));
  // Sorting both sides by bytes takes the program's own order out of the comparison, while
  // repeated lines, such as empty ones, must still occur equally often.
  std::sort(lines.begin(), lines.end());
  std::sort(written.begin(), written.end());
  EXPECT_EQ(written, lines);
  EXPECT_EQ(output.size(), input.size());
}

// Source and destination are one path, so an output emptied before the input was read would lose
// the lines. The list of names shows that no helper file stays behind.
TEST(XrefseqProgram, MayWriteOverItsInput) {
  ScratchDirectory scratch;
  WriteFile(scratch.file("index"), "{c}\r\n{a}\r\n{b}\r\n");
  ProgramRun run = RunProgram(ProgramPath(), {scratch.file("index"), scratch.file("index")});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(ReadFile(scratch.file("index")), "{a}\r\n{b}\r\n{c}\r\n");
  EXPECT_EQ(scratch.names(), std::vector<std::string>{"index"});
}

TEST(XrefseqProgram, KeepsPermissionsAndLinksOfTheOutput) {
  ScratchDirectory scratch;
  WriteFile(scratch.file("in"), "{b}\r\n{a}\r\n");
  WriteFile(scratch.file("target"), kOldOutput);
  // Under the common umask 022 a new file would get 0644, so 0640 shows whether the old mode was
  // carried over.
  chmod(scratch.file("target").c_str(), 0640);
  // Only root can hand a file to someone else. The rewritten file is the
  // writer's own: a write never gives a file to another user.
  bool givenAway = geteuid() == 0 && chown(scratch.file("target").c_str(), 65534, 65534) == 0;
  // A relative link is resolved from the directory that holds it, not from the working directory
  // of the run.
  ASSERT_EQ(symlink("target", scratch.file("link").c_str()), 0);

  ProgramRun run = RunProgram(ProgramPath(), {scratch.file("in"), scratch.file("link")});
  EXPECT_EQ(run.exitCode, 0);
  struct stat status {};
  // lstat looks at the link itself: it must still be a link, not a regular file put in its place.
  ASSERT_EQ(lstat(scratch.file("link").c_str(), &status), 0);
  EXPECT_TRUE(S_ISLNK(status.st_mode));
  EXPECT_EQ(ReadFile(scratch.file("target")), "{a}\r\n{b}\r\n");
  EXPECT_EQ(PermissionBits(scratch.file("target")), 0640u);
  ASSERT_EQ(stat(scratch.file("target").c_str(), &status), 0);
  if (givenAway) {
    EXPECT_EQ(status.st_uid, geteuid());
  }
}

TEST(XrefseqProgram, FollowsAChainOfLinksOnlyWhenEveryLinkIsTheUsers) {
  ScratchDirectory scratch;
  WriteFile(scratch.file("in"), "{b}\r\n{a}\r\n");
  WriteFile(scratch.file("target"), kOldOutput);
  ASSERT_EQ(symlink("target", scratch.file("first").c_str()), 0);
  ASSERT_EQ(symlink(scratch.file("first").c_str(), scratch.file("second").c_str()), 0);
  ProgramRun own = RunProgram(ProgramPath(), {scratch.file("in"), scratch.file("second")});
  EXPECT_EQ(own.exitCode, 0);
  EXPECT_EQ(ReadFile(scratch.file("target")), "{a}\r\n{b}\r\n");

  if (!test_support::CanRunAsOtherUser()) GTEST_SKIP() << "another user's link needs root and setpriv";
  // Someone else's file behind someone else's link, in a directory open to all.
  chmod(scratch.path().c_str(), 0755);
  mkdir(scratch.file("shared").c_str(), 0777);
  // The mode given to mkdir is cut down by the umask, so chmod sets the full bits, with the sticky
  // bit as on /tmp.
  chmod(scratch.file("shared").c_str(), 01777);
  if (!test_support::OtherUserCanWriteIn(scratch.file("shared"))) GTEST_SKIP() << "the other user cannot reach the scratch directory";
  ASSERT_TRUE(test_support::RunAsOtherUser("cd " + scratch.file("shared") +
                                           " && echo theirs > victim && ln -s victim their-link"));
  // The first link is the user's own and the second is not, so the chain breaks the rule at its
  // second step.
  ASSERT_EQ(symlink(scratch.file("shared/their-link").c_str(), scratch.file("my-link").c_str()), 0);
  ProgramRun refused = RunProgram(ProgramPath(), {scratch.file("in"), scratch.file("my-link")});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_EQ(refused.standardOutput, kWriteMessage);
  EXPECT_EQ(ReadFile(scratch.file("shared/victim")), "theirs\n");
}

TEST(XrefseqProgram, ReportsAnInputItCannotRead) {
  ScratchDirectory scratch;
  mkdir(scratch.file("directory").c_str(), 0755);
  WriteFile(scratch.file("out"), kOldOutput);
  // Linux lets a directory be opened for reading and fails at the read itself, so the two inputs
  // can fail at different steps.
  for (const std::string& input : {scratch.file("missing"), scratch.file("directory")}) {
    ProgramRun run = RunProgram(ProgramPath(), {input, scratch.file("out")});
    EXPECT_EQ(run.exitCode, 1) << input;
    EXPECT_EQ(run.standardOutput, kReadMessage) << input;
    EXPECT_EQ(ReadFile(scratch.file("out")), kOldOutput) << input;
  }
  // Here the output does not exist yet, and the failed run must not create it.
  ProgramRun run = RunProgram(ProgramPath(), {scratch.file("missing"), scratch.file("new")});
  EXPECT_EQ(run.standardOutput, kReadMessage);
  EXPECT_EQ(scratch.names(), (std::vector<std::string>{"directory", "out"}));
}

// Root reads a file whatever its mode, so the run has to give up root for mode 0 to have an
// effect.
TEST(XrefseqProgram, ReportsAnInputWithoutReadPermission) {
  ScratchDirectory scratch;
  chmod(scratch.file("").c_str(), 0777);  // open to the ordinary user the run falls back to
  WriteFile(scratch.file("in"), "{a}\r\n");
  chmod(scratch.file("in").c_str(), 0);
  ProgramRun run = RunProgram(ProgramPath(), {scratch.file("in"), scratch.file("out")}, {.withoutRoot = true});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.standardOutput, kReadMessage);
  EXPECT_EQ(scratch.names(), std::vector<std::string>{"in"});
}

TEST(XrefseqProgram, ReportsAnOutputItCannotWrite) {
  ScratchDirectory scratch;
  WriteFile(scratch.file("in"), "{b}\r\n{a}\r\n");
  mkdir(scratch.file("directory").c_str(), 0755);
  for (const std::string& output : {scratch.file("no such directory/out"), scratch.file("directory"),
                                    scratch.file("directory/")}) {
    ProgramRun run = RunProgram(ProgramPath(), {scratch.file("in"), output});
    EXPECT_EQ(run.exitCode, 1) << output;
    EXPECT_EQ(run.standardOutput, kWriteMessage) << output;
  }
  // The names are expected in sorted order, though "in" was made first.
  EXPECT_EQ(scratch.names(), (std::vector<std::string>{"directory", "in"}));
}

TEST(XrefseqProgram, KeepsTheOldOutputWhenWritingFails) {
  ScratchDirectory scratch;
  std::string input;
  // Counts down from 999 so that the lines need sorting. They come to 12890 bytes, 10 for the
  // fixed part of each line and 2890 digits in all, well past the limit of 4096 set below.
  for (int i = 0; i < 1000; ++i) input += "{entry " + std::to_string(999 - i) + "}\r\n";
  WriteFile(scratch.file("in"), input);
  WriteFile(scratch.file("out"), kOldOutput);

  // A cap on the size of written files makes the write fail half way.
  ProgramRun run = RunProgram(ProgramPath(), {scratch.file("in"), scratch.file("out")},
                              {.fileSizeLimit = 4096});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.standardOutput, kWriteMessage);
  // The system's reason is told beside the message.
  EXPECT_EQ(run.standardError, "XREFSEQ: " + scratch.file("out") + ": File too large\n");
  EXPECT_EQ(ReadFile(scratch.file("out")), kOldOutput);
  EXPECT_EQ(scratch.names(), (std::vector<std::string>{"in", "out"}));
}

}  // namespace
}  // namespace xrefseq_test
