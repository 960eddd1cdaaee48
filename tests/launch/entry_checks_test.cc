/*
 * Runs tables of sample texts through the checks for program files, directory lists, the temporary
 * directory and whole program entries. The fixture builds real files and directories and puts its
 * own bin directory at the front of PATH, so the outcomes follow from what exists on disk. Each
 * test then adds the variables or settings its table refers to and compares the verdict, for the
 * field checks also the reported position of the fault. Where a check has a plain yes-or-no twin,
 * both must agree.
 */
#include "launch/entry_checks.h"

#include <gtest/gtest.h>

#include <string>

#include "launch/program_runner.h"
#include "launch/scratch_files.h"
#include "support/environment_guard.h"

namespace launch {
namespace {

using testing::ScratchFiles;

// A scratch directory with a program on PATH, a file that is no program
// and two directories.
class EntryChecksTest : public ::testing::Test {
 protected:
  // Must stay the first member: members are initialised in declaration order, and the initialisers
  // below call it. For the same reason bin has to precede path.
  ScratchFiles files;
  std::string bin = files.directory("bin");
  std::string tool = files.write("bin/mytool", 0755);
  std::string plain = files.write("bin/notes.txt", 0644);
  std::string fmt = files.directory("fmt");
  std::string sty = files.directory("sty");
  // Nothing may create this path, since the cases for missing files and directories rely on its
  // absence.
  std::string nowhere = files.file("nowhere");
  test_support::EnvironmentGuard path{"PATH", bin + ":/usr/bin:/bin"};
  config::Settings settings;
};

TEST_F(EntryChecksTest, ProgramFileIsFoundAsTheLauncherWillRunIt) {
  // The check looks through the variable to find the program, but the text it hands back keeps
  // "#QBTEST_BIN!" as typed; only the blanks at the ends are removed.
  test_support::EnvironmentGuard binVariable("QBTEST_BIN", bin);
  struct Case {
    std::string name;
    std::string text;
    bool valid;
    std::string tidied;
  } cases[] = {
      {"bare name found along PATH", "mytool", true, "mytool"},
      {"blanks at both ends are removed", "  mytool  ", true, "mytool"},
      {"bare name found nowhere", "nosuchprogram", false, "nosuchprogram"},
      {"full name of a program", tool, true, tool},
      {"full name of a file that is no program", plain, false, plain},
      {"a directory", bin, false, bin},
      {"a name that does not exist", nowhere, false, nowhere},
      {"empty", "   ", false, ""},
      {"through an environment variable", "#QBTEST_BIN!/mytool", true, "#QBTEST_BIN!/mytool"},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The check trims its argument in place, so it gets a copy and the table row stays as written.
    // The trimming is expected for rejected texts too: "   " comes back empty.
    std::string text = c.text;
    setup::CheckResult result = CheckProgramFile(text, settings);
    EXPECT_EQ(result.valid, c.valid);
    EXPECT_EQ(result.badPos, 0u);
    EXPECT_EQ(text, c.tidied);
  }
}

TEST_F(EntryChecksTest, DirectoryListsTestTheirAbsoluteDirectories) {
  // Inside a variable the directories are separated by colons, while the list typed into the field
  // uses semicolons.
  test_support::EnvironmentGuard goodInputs("QBTEST_GOOD", fmt + ":" + sty);
  test_support::EnvironmentGuard badInputs("QBTEST_BAD", fmt + ":" + nowhere);
  // Gives %Pp a value: the directory of this file, which is sty and exists.
  settings.MainFile = sty + "/book.tex";
  struct Case {
    std::string name;
    std::string text;
    bool valid;
    // Offset in the text as typed, before any expansion, where the faulty element starts. If fmt
    // has 12 characters, the semicolon is at 12 and the second element at 13, even if that element
    // begins with a blank. A fault inside a variable's value is reported at the variable's "#".
    std::size_t badPos;
  } cases[] = {
      {"empty", "", true, 0},
      {"two existing directories", fmt + ";" + sty, true, 0},
      {"the second does not exist", fmt + ";" + nowhere, false, fmt.size() + 1},
      {"trailing !! of a searched tree", fmt + "!!", true, 0},
      {"a single trailing !", fmt + "!", true, 0},
      {"leading !! of a searched tree", "!!" + fmt, true, 0},
      {"a directory searched with its subdirectories", fmt + "//", true, 0},
      {"relative names are not tested", "../nowhere;sty", true, 0},
      {"a list TeX expands itself ($)", "$TEXMF/nowhere", true, 0},
      {"a list TeX expands itself ({})", "{" + nowhere + "}", true, 0},
      {"empty elements", ";;" + fmt + ";", true, 0},
      {"a placeholder naming an existing directory", "%Pp", true, 0},
      {"a variable holding existing directories", "#QBTEST_GOOD!", true, 0},
      {"a variable holding a missing directory", fmt + ";#QBTEST_BAD!", false, fmt.size() + 1},
      {"a file is no directory", tool, false, 0},
      {"a blank before a missing directory", " " + nowhere, false, 0},
      {"a blank before a missing second one", fmt + "; " + nowhere, false, fmt.size() + 1},
      {"blanks around an existing directory", " " + fmt + " ", true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setup::CheckResult result = CheckDirList(c.text, settings);
    EXPECT_EQ(result.valid, c.valid);
    EXPECT_EQ(result.badPos, c.badPos);
    EXPECT_EQ(ValidDirList(c.text, settings), c.valid);
  }
}

// The temporary directory is one place, used as it stands.
TEST_F(EntryChecksTest, TheTemporaryDirectoryIsCheckedAsOneDirectory) {
  settings.MainFile = sty + "/book.tex";
  struct Case {
    std::string name;
    std::string text;
    // Separators, "!!" and blanks get no special reading here, so texts that pass as a directory
    // list fail: the whole expanded text has to name one existing directory.
    bool valid;
  } cases[] = {
      {"empty: the default place", "", true},
      {"an existing directory", fmt, true},
      {"with a trailing slash", fmt + "/", true},
      {"a placeholder naming an existing directory", "%Pp", true},
      {"a missing directory", nowhere, false},
      {"TeX's !! is no part of a directory", "!!" + fmt, false},
      {"a trailing ! neither", fmt + "!", false},
      {"a list is no directory", fmt + ";" + sty, false},
      {"a blank before the name", " " + fmt, false},
      {"a file is no directory", tool, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setup::CheckResult result = CheckTempDir(c.text, settings);
    EXPECT_EQ(result.valid, c.valid);
    EXPECT_EQ(result.badPos, 0u);
    EXPECT_EQ(ValidTempDir(c.text, settings), c.valid);
  }
}

TEST_F(EntryChecksTest, ValidEntry) {
  // The one environment that entries may refer to by name; "latex" is refused because it is not in
  // this list.
  auto environment = std::make_unique<config::EnvironmentEntry>();
  environment->Name = "tex";
  settings.EnvironmentList.append(std::move(environment));
  auto entry = [](std::string name, std::string program, std::uint16_t flags, std::string env) {
    config::ProgramEntry e;
    e.Name = name;
    e.Program = program;
    e.WorkDir = "";
    e.Flags = flags;
    e.Environment = env;
    return e;
  };
  struct Case {
    const char* name;
    config::ProgramEntry entry;
    // An entry is either wholly empty or complete. One with only a flag set is no longer empty, so
    // it fails for want of a name. The interpreter flag lifts the need for a program, and the
    // daemon flag brings it back when both are set.
    bool valid;
  } cases[] = {
      {"all fields empty", entry("", "", 0, ""), true},
      {"a program found along PATH", entry("Tool", "mytool", 0, ""), true},
      {"without a name", entry("", "mytool", 0, ""), false},
      {"without a program", entry("Tool", "", 0, ""), false},
      {"a command line for the interpreter needs no program", entry("Tool", "", kRunThroughInterpreter, ""), true},
      {"the daemon needs a program", entry("Tool", "", kRunThroughInterpreter | kDaemonProgram, ""), false},
      {"a program that is not found", entry("Tool", "nosuchprogram", 0, ""), false},
      {"a known environment", entry("Tool", "mytool", 0, "tex"), true},
      {"an unknown environment", entry("Tool", "mytool", 0, "latex"), false},
      {"only flags set", entry("", "", 1, ""), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ValidEntry(c.entry, settings), c.valid);
  }
}

}  // namespace
}  // namespace launch
