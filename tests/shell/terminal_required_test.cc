// The built quillbox refuses to start without a terminal on standard input
// and output: one line on standard error and exit code 2, nothing else.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "shell_test_support.h"
#include "support/test_files.h"

namespace shell {
namespace {

TEST(TerminalRequired, WithoutATerminalTheShellRefusesToStart) {
  testing::ScratchDir dir;
  const std::string program = std::string(QB_BINARY_DIR) + "/bin/quillbox";
  // HOME and the two directory settings point into the scratch directory, so the run does not
  // depend on the settings of whoever runs the tests.
  const std::string environment = "env HOME=" + dir.path().string() + " QUILLBOX_HOME=" + dir.file("config") +
                                  " XDG_RUNTIME_DIR=" + dir.file("runtime") + " TERM=xterm ";
  struct Case {
    const char* label;
    const char* redirections;
  };
  const Case cases[] = {
      {"input and output redirected", " </dev/null >out 2>err"},
      {"output into a pipe", " </dev/null 2>err | cat >out"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // bash keeps one status per pipeline stage in PIPESTATUS, and naming it without an index gives
    // the first. In the pipe case that is quillbox's 2, where $? would give cat's 0.
    std::string line = "cd " + dir.path().string() + " && " + environment + program + " main.tex" + c.redirections +
                       "; exit ${PIPESTATUS:-$?}";
    // std::system uses sh, so bash is called by name. The single quotes keep sh from expanding the
    // status too early, and line itself must hold no single quote.
    int status = std::system(("bash -c '" + line + "'").c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_TRUE(test_support::ReadFile(dir.file("out")).empty()) << "no screen codes";
    EXPECT_EQ(test_support::ReadFile(dir.file("err")), "quillbox: standard input and output must be a terminal\n");
  }
}

}  // namespace
}  // namespace shell
