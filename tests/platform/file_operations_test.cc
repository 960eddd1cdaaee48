#include "platform/file_operations.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/scratch_directory.h"
#include "support/test_files.h"


namespace platform {
namespace {

namespace fs = std::filesystem;
using test_support::ScratchDirectory;
using test_support::WriteFile;

// Only a regular file goes; a link is not followed, so neither it nor what
// it points to is removed.
TEST(DeleteRegularFile, RemovesRegularFilesAndNothingElse) {
  ScratchDirectory dir;
  WriteFile(dir.file("target.txt"), "keep");
  WriteFile(dir.file("plain.aux"), "x");
  fs::create_symlink(dir.file("target.txt"), dir.file("link.aux"));
  fs::create_directory(dir.file("dir.aux"));
  struct Case {
    const char* name;
    bool deleted;
  } cases[] = {
      {"plain.aux", true},
      {"link.aux", false},
      {"dir.aux", false},
      {"missing.aux", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(static_cast<bool>(DeleteRegularFile(dir.file(c.name))), c.deleted);
  }
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"dir.aux", "link.aux", "target.txt"}));
}

}  // namespace
}  // namespace platform
