/*
 * Checks that a shared memory block can be used from a second place through a descriptor number
 * passed in an environment variable. One test hands the block to a real child program, one opens
 * it again within this process, and one feeds openInherited values it has to refuse. create or
 * openInherited has to succeed before bytes() is used.
 */
#include "platform/shared_block.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

#include "platform/execute_program.h"
#include "support/environment_guard.h"
#include "support/scratch_directory.h"
#include "support/test_files.h"

namespace platform {
namespace {

using test_support::EnvironmentGuard;

TEST(SharedBlock, IsSharedWithAProgramThatInheritsIt) {
  SharedBlock block;
  ASSERT_TRUE(block.create(512));
  ASSERT_EQ(block.size(), 512u);
  EXPECT_TRUE(std::all_of(block.bytes().begin(), block.bytes().end(), [](std::uint8_t b) { return b == 0; }));
  block.bytes()[100] = 'L';

  // The child writes at the start of the block and reads byte 100 back.
  ProgramRequest request;
  // <> opens the block for reading and writing without truncating it, which a plain > would do.
  // The exit code is that of test, so 0 means dd read an L at offset 100.
  request.arguments = {
      "sh", "-c",
      "printf shell 1<>/proc/self/fd/$QUILLBOX_BLOCK_FD && "
      "test \"$(dd if=/proc/self/fd/$QUILLBOX_BLOCK_FD bs=1 skip=100 count=1 2>/dev/null)\" = L"};
  request.environment = {block.environmentEntry(), "PATH=/usr/bin:/bin"};
  // The environment entry carries just a number; the child needs the descriptor itself open under
  // it.
  request.inheritedDescriptors = {block.descriptor()};
  ProgramResult result = ExecuteProgram(request);
  ASSERT_TRUE(result.started) << result.error;
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(std::string(block.bytes().begin(), block.bytes().begin() + 5), "shell");
}

TEST(SharedBlock, OpensTheInheritedBlock) {
  SharedBlock launcher;
  ASSERT_TRUE(launcher.create(256));
  std::string entry = launcher.environmentEntry();
  EnvironmentGuard variable(SharedBlock::kEnvironmentName, entry.substr(entry.find('=') + 1).c_str());
  // A second descriptor, as the shell would hold after exec.
  int copy = dup(launcher.descriptor());
  // Overrides the value set above. Guards are destroyed in reverse order, so the launcher's number
  // comes back first and then the value from before the test.
  EnvironmentGuard copied(SharedBlock::kEnvironmentName, std::to_string(copy).c_str());

  SharedBlock shell;
  ASSERT_TRUE(shell.openInherited(256)) << "needs at least the size the launcher made";
  launcher.bytes()[7] = 0x42;
  EXPECT_EQ(shell.bytes()[7], 0x42);
  EXPECT_EQ(shell.size(), 256u);
  // dup leaves close-on-exec off on the copy, so openInherited must have set it.
  EXPECT_NE(fcntl(shell.descriptor(), F_GETFD) & FD_CLOEXEC, 0) << "the shell's own children do not get it";
  shell.close();
  EXPECT_FALSE(shell.isOpen());
}

TEST(SharedBlock, RefusesWhatIsNotABlock) {
  test_support::ScratchDirectory scratch;
  // 4096 bytes are more than the 64 asked for, so the plain file is refused for its kind and not
  // its size.
  test_support::WriteFile(scratch.file("plain"), std::string(4096, 'x'));
  int plain = open(scratch.file("plain").c_str(), O_RDWR | O_CLOEXEC);
  SharedBlock small;
  ASSERT_TRUE(small.create(16));
  struct Case {
    std::optional<std::string> value;
    const char* reason;
  };
  const Case cases[] = {
      {std::nullopt, "not set"},
      {"", "not a descriptor number"},
      {"12x", "not a descriptor number"},
      {"-1", "not a descriptor number"},
      {"0", "not a shared block"},  // the terminal, or whatever standard input is
      {std::to_string(plain), "not a shared block"},
      {"999", "not a shared block"},
      {std::to_string(small.descriptor()), "too small"},
  };
  for (const Case& c : cases) {
    EnvironmentGuard variable(SharedBlock::kEnvironmentName, c.value ? c.value->c_str() : nullptr);
    SharedBlock block;
    Outcome opened = block.openInherited(64);
    EXPECT_FALSE(opened) << c.value.value_or("(unset)");
    EXPECT_NE(opened.error().find(c.reason), std::string::npos) << opened.error();
    EXPECT_FALSE(block.isOpen());
  }
  close(plain);
}

}  // namespace
}  // namespace platform
