// The daemon's parts on their own: its options and the editing of the run
// environment.

#include <gtest/gtest.h>

#include "vantord/options.h"
#include "vantord/run_environment.h"

namespace vantord {
namespace {

// Each argument has to match as a whole: joined letters, capitals and an empty argument are
// refused, and one bad argument spoils a list that is otherwise good. Repeating an option is
// allowed.
TEST(VantordOptions, OnlyDashVAndDashS) {
  struct Case {
    std::vector<const char*> arguments;
    bool valid;
    bool verbose;
    bool switchWindows;
  };
  const Case cases[] = {
      {{}, true, false, false},
      {{"-v"}, true, true, false},
      {{"-s", "-v", "-s"}, true, true, true},
      {{"-v", "-x"}, false, false, false},
      {{"-sv"}, false, false, false},
      {{"-S"}, false, false, false},
      {{""}, false, false, false},
  };
  for (const Case& c : cases) {
    std::optional<Options> options = ParseOptions(c.arguments);
    ASSERT_EQ(options.has_value(), c.valid) << c.arguments.size();
    // A refused list has no options to look at, so the last two columns of those cases are mere
    // fillers.
    if (!options) continue;
    EXPECT_EQ(options->verbose, c.verbose);
    EXPECT_EQ(options->switchWindows, c.switchWindows);
  }
}

// A replaced variable moves to the end of the list. Names compare with case and in full, so
// setting PATH leaves PATHEXT alone. A string without an equals sign changes nothing, "HOME=" sets
// an empty value, and strings that begin with the sign share the empty name.
TEST(RunEnvironment, SetReplacesTheSameNameAndResetRestores) {
  struct Case {
    std::vector<std::string> requests;
    std::vector<std::string> expected;
  };
  const std::vector<std::string> start{"PATH=/bin", "HOME=/root", "PATHEXT=x"};
  const Case cases[] = {
      {{"PATH=/usr/bin"}, {"HOME=/root", "PATHEXT=x", "PATH=/usr/bin"}},
      {{"path=lower"}, {"PATH=/bin", "HOME=/root", "PATHEXT=x", "path=lower"}},
      {{"A=1", "A=2"}, {"PATH=/bin", "HOME=/root", "PATHEXT=x", "A=2"}},
      {{"NOEQUALS"}, {"PATH=/bin", "HOME=/root", "PATHEXT=x"}},
      {{"PATHEXT=y"}, {"PATH=/bin", "HOME=/root", "PATHEXT=y"}},
      {{"HOME="}, {"PATH=/bin", "PATHEXT=x", "HOME="}},
      {{"=odd", "=odder"}, {"PATH=/bin", "HOME=/root", "PATHEXT=x", "=odder"}},
  };
  for (const Case& c : cases) {
    // A new environment for each case keeps their changes apart.
    RunEnvironment environment(start);
    for (const std::string& request : c.requests) environment.set(request);
    EXPECT_EQ(environment.strings(), c.expected) << c.requests.front();
    environment.reset();
    EXPECT_EQ(environment.strings(), start);
  }
}

// PATHX stands before PATH so that a search by prefix would find the wrong entry first. An empty
// value is distinct from a name that is not set.
TEST(RunEnvironment, ValueOfAName) {
  RunEnvironment environment({"PATHX=1", "PATH=/bin", "EMPTY="});
  EXPECT_EQ(environment.valueOf("PATH"), "/bin");
  EXPECT_EQ(environment.valueOf("EMPTY"), "");
  EXPECT_EQ(environment.valueOf("PAT"), std::nullopt);
  EXPECT_EQ(environment.valueOf("COMSPEC"), std::nullopt);
}

}  // namespace
}  // namespace vantord
