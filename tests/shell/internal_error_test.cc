// An exception that reaches the top of the shell: the texts are rescued,
// the terminal is given back and the user told, in that order, whatever
// was thrown.
#include "shell/internal_error.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "config/message_texts.h"

namespace shell {
namespace {

TEST(InternalErrorTest, AnythingThrownEndsWithTheRescueAMessageAndItsExitCode) {
  ASSERT_EQ(config::LoadTextFile(QB_SOURCE_DIR "/data/QUILLBOX.TXT"), 0);
  struct Case {
    const char* name;
    std::function<int()> body;
    int exitCode;
    const char* told;  // nullptr: nothing is said and no hook runs
  } cases[] = {
      {"an ordinary end", [] { return 3; }, 3, nullptr},
      {"memory exhausted", []() -> int { throw std::bad_alloc(); }, kInternalErrorExitCode, "std::bad_alloc"},
      {"an index out of range",
       []() -> int { return static_cast<int>(std::string("ab").substr(5).size()); }, kInternalErrorExitCode,
       "basic_string::substr"},
      {"something else", []() -> int { throw 42; }, kInternalErrorExitCode, "internal error (?)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> steps;
    InternalErrorHooks hooks;
    // A rescue that fails itself does not keep the terminal from coming back.
    hooks.rescueTexts = [&steps] {
      steps.push_back("rescue");
      throw std::runtime_error("disk full");
    };
    hooks.restoreTerminal = [&steps] { steps.push_back("terminal"); };
    std::ostringstream out;
    EXPECT_EQ(RunGuarded(c.body, hooks, out), c.exitCode);
    if (c.told == nullptr) {
      EXPECT_TRUE(steps.empty());
      EXPECT_EQ(out.str(), "");
      continue;
    }
    EXPECT_EQ(steps, (std::vector<std::string>{"rescue", "terminal"}));
    EXPECT_EQ(out.str().rfind("quillbox: Quillbox stopped after an internal error (", 0), 0u) << out.str();
    EXPECT_NE(out.str().find(c.told), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("NAME.save"), std::string::npos) << out.str();
  }
  config::UnloadTextFile();
}

}  // namespace
}  // namespace shell
