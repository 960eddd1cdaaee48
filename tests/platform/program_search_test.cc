#include "platform/program_search.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/environment_guard.h"
#include "support/scratch_directory.h"
#include "support/test_files.h"


namespace platform {
namespace {

using test_support::ScratchDirectory;
using test_support::WriteFile;

// Two directories on a search path: the first holds a program that is not
// executable and a directory named like a program, the second the real ones.
class ProgramSearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mkdir(scratch_.file("first").c_str(), 0755);
    mkdir(scratch_.file("second").c_str(), 0755);
    WriteFile(scratch_.file("first/tex"), "", 0644);
    mkdir(scratch_.file("first/bibtex").c_str(), 0755);
    WriteFile(scratch_.file("second/tex"), "", 0755);
    WriteFile(scratch_.file("second/bibtex"), "", 0755);
    WriteFile(scratch_.file("second/mf"), "", 0755);
    WriteFile(scratch_.file("first/mf"), "", 0755);
  }
  std::string searchPath() const { return scratch_.file("first") + ":" + scratch_.file("second"); }

  ScratchDirectory scratch_;
};

TEST_F(ProgramSearchTest, FindsWhatExecvpWouldRun) {
  struct Case {
    std::string name;
    std::string searchPath;
    std::string base;
    std::optional<std::string> found;
  };
  const std::string top = scratch_.path(), first = scratch_.file("first");
  const Case cases[] = {
      {"tex", searchPath(), top, scratch_.file("second/tex")},        // not executable: skipped
      {"bibtex", searchPath(), top, scratch_.file("second/bibtex")},  // a directory: skipped
      {"mf", searchPath(), top, scratch_.file("first/mf")},           // the first wins
      {"latex", searchPath(), top, std::nullopt},
      {"mf", ":" + scratch_.file("second"), first, first + "/mf"},  // an empty entry: the base
      {"mf", "", first, first + "/mf"},
      {scratch_.file("second/tex"), "", top, scratch_.file("second/tex")},  // with '/': a path
      {scratch_.file("first/tex"), searchPath(), top, std::nullopt},        // not executable
      {"second/tex", searchPath(), top, scratch_.file("second/tex")},       // relative to the base
      {"", searchPath(), top, std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FindProgramIn(c.name, c.searchPath, c.base), c.found) << c.name << " along " << c.searchPath;
}

TEST_F(ProgramSearchTest, UsesThePathVariable) {
  test_support::EnvironmentGuard path("PATH", searchPath().c_str());
  EXPECT_EQ(FindProgram("tex"), scratch_.file("second/tex"));
  EXPECT_EQ(FindProgram("sh"), std::nullopt);
  test_support::EnvironmentGuard unset("PATH", nullptr);
  EXPECT_TRUE(FindProgram("sh")) << "the system's default path";
}

}  // namespace
}  // namespace platform
