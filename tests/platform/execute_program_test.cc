/*
 * Starts real child processes, mostly short sh scripts, and checks what is reported about them:
 * whether the program started, its exit code and the error text. A script that examines its own
 * surroundings writes to a scratch file or answers through its exit code. The test reads that
 * right after ExecuteProgram returns, so it relies on the call waiting for the child to end.
 */
#include "platform/execute_program.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include "platform/shared_block.h"
#include "support/environment_guard.h"
#include "support/scratch_directory.h"
#include "support/test_files.h"

namespace platform {
namespace {

using test_support::ReadFile;
using test_support::ScratchDirectory;
using test_support::WriteFile;

ProgramRequest Shell(std::string script) {
  // The fields are filled by position: arguments, environment, working directory, inherited
  // descriptors. Tests that need more than a script set the others before the call.
  return ProgramRequest{{"sh", "-c", std::move(script)}, {}, "", {}};
}

TEST(ExecuteProgram, ReportsExitCodesAndSignals) {
  struct Case {
    const char* script;
    int exitCode;
  };
  // A child ended by a signal has no exit code of its own, so 128 plus the signal number is
  // expected: SIGTERM is 15, which gives 143.
  const Case cases[] = {
      {"exit 0", 0},
      {"exit 1", 1},
      {"exit 255", 255},
      {"exit 127", 127},  // a real program's 127 is a result, not a failure to start
      {"kill -TERM $$", 128 + SIGTERM},
      {"kill -KILL $$", 128 + SIGKILL},
      {"kill -INT $$", 128 + SIGINT},  // the child gets the default handling back
  };
  for (const Case& c : cases) {
    ProgramResult result = ExecuteProgram(Shell(c.script));
    EXPECT_TRUE(result.started) << c.script << ": " << result.error;
    EXPECT_EQ(result.exitCode, c.exitCode) << c.script;
  }
}

TEST(ExecuteProgram, TellsAProgramThatCouldNotStart) {
  ScratchDirectory scratch;
  WriteFile(scratch.file("not-executable"), "#!/bin/sh\nexit 0\n", 0644);
  // The literal is split because E is a hex digit and would otherwise be read as part of the \x7f
  // escape. The execute bits are set, so the refusal comes from the contents.
  WriteFile(scratch.file("bad-format"),
                "\x7f"
                "ELF garbage",
                0755);
  struct Case {
    std::vector<std::string> arguments;
    std::string workingDirectory;
    const char* reason;
  };
  const Case cases[] = {
      {{"quillbox-no-such-program"}, "", "program not found"},
      {{scratch.file("missing")}, "", "program not found"},
      {{scratch.file("not-executable")}, "", "program not found"},
      {{scratch.file("bad-format")}, "", "Exec format error"},
      {{"sh", "-c", "exit 0"}, scratch.file("no-such-dir"), "No such file or directory"},
      {{}, "", "no program"},
  };
  for (const Case& c : cases) {
    ProgramRequest request{c.arguments, {}, c.workingDirectory, {}};
    ProgramResult result = ExecuteProgram(request);
    EXPECT_FALSE(result.started) << result.error;
    EXPECT_NE(result.error.find(c.reason), std::string::npos) << result.error;
  }
}

TEST(ExecuteProgram, RunsInTheWorkingDirectoryWithTheGivenEnvironment) {
  ScratchDirectory scratch;
  ProgramRequest request = Shell("pwd > out; echo \"$A|$B|${HOME-unset}\" >> out");
  request.workingDirectory = scratch.path();
  request.environment = {"A=1", "B=two words", "PATH=/usr/bin:/bin"};
  ProgramResult result = ExecuteProgram(request);
  ASSERT_TRUE(result.started) << result.error;
  EXPECT_EQ(result.exitCode, 0);
  char resolved[4096];
  // With no PWD in its environment the shell's pwd prints a path with links resolved, so the
  // expected text is built from realpath and not from the scratch name.
  ASSERT_NE(realpath(scratch.path().c_str(), resolved), nullptr);
  EXPECT_EQ(ReadFile(scratch.file("out")), std::string(resolved) + "\n1|two words|unset\n")
      << "the given environment replaces the whole environment";
}

TEST(ExecuteProgram, InheritsTheEnvironmentWhenNoneIsGiven) {
  test_support::EnvironmentGuard marker("QUILLBOX_TEST_MARKER", "present");
  ScratchDirectory scratch;
  ProgramRequest request = Shell("echo \"$QUILLBOX_TEST_MARKER\" > out");
  request.workingDirectory = scratch.path();
  ASSERT_TRUE(ExecuteProgram(request).started);
  EXPECT_EQ(ReadFile(scratch.file("out")), "present\n");
}

TEST(ExecuteProgram, FindsARelativeProgramFromItsWorkingDirectory) {
  ScratchDirectory scratch;
  WriteFile(scratch.file("tool"), "#!/bin/sh\nexit 42\n", 0755);
  // The name holds a slash, so PATH is not searched, and 42 shows that "./tool" was resolved in
  // the scratch directory and not in the test's own.
  ProgramRequest request{{"./tool"}, {}, scratch.path(), {}};
  ProgramResult result = ExecuteProgram(request);
  ASSERT_TRUE(result.started) << result.error;
  EXPECT_EQ(result.exitCode, 42);
}

TEST(ExecuteProgram, RestoresTheCallersSignalHandling) {
  struct sigaction before {};
  // A null new action makes sigaction read the current handling without changing it.
  sigaction(SIGINT, nullptr, &before);
  ASSERT_TRUE(ExecuteProgram(Shell("exit 0")).started);
  struct sigaction after {};
  sigaction(SIGINT, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler);
}

TEST(ExecuteProgram, PassesOnlyTheDescriptorsItIsTold) {
  SharedBlock block;
  ASSERT_TRUE(block.create(64));
  // test -e exits 0 when the path exists and 1 when it does not. The child resolves /proc/self, so
  // the exit code tells whether this descriptor number is open there.
  std::string script = "test -e /proc/self/fd/" + std::to_string(block.descriptor());
  EXPECT_EQ(ExecuteProgram(Shell(script)).exitCode, 1) << "closed on exec by default";
  ProgramRequest request = Shell(script);
  request.inheritedDescriptors = {block.descriptor()};
  EXPECT_EQ(ExecuteProgram(request).exitCode, 0);
}

}  // namespace
}  // namespace platform
