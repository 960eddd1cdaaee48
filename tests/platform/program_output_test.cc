// A query program's output: kept up to a limit, refused on a failure, its
// errors never shown.
#include "platform/program_output.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace platform {
namespace {

// Output counts only when the run succeeds: the row that exits with 3 gives no value although it
// had already printed a word. Rows that need pipes or redirection name sh as the program
// themselves.
TEST(ReadProgramOutput, KeepsTheStandardOutputOfASuccessfulRun) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    // A limit in bytes: with 4, two lines of "y" remain out of 100000 bytes, and the result still
    // counts as a success.
    std::size_t limit;
    std::optional<std::string> output;
  } cases[] = {
      {"the output", {"sh", "-c", "printf 'a\\nb'"}, 100, "a\nb"},
      {"errors are dropped", {"sh", "-c", "echo out; echo err >&2"}, 100, "out\n"},
      {"cut at the limit, the run still ends", {"sh", "-c", "yes | head -c 100000"}, 4, "y\ny\n"},
      {"no input to wait for", {"sh", "-c", "cat; echo done"}, 100, "done\n"},
      {"a failing run", {"sh", "-c", "echo partial; exit 3"}, 100, std::nullopt},
      {"a program that does not exist", {"no-such-program-here"}, 100, std::nullopt},
      {"no words", {}, 100, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadProgramOutput(c.arguments, c.limit), c.output);
  }
}

}  // namespace
}  // namespace platform
