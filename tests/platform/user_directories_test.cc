/*
 * Checks how the per-user directories follow from environment variables and how missing
 * directories are made. The directory tests set all four variables through DirectoryVariables, so
 * the tester's own environment does not leak in, and call the function while that object lives.
 * The MakeDirectories test works on real directories and reads back their modes.
 */
#include "platform/user_directories.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <optional>

#include "platform/current_directory.h"
#include "support/environment_guard.h"
#include "support/scratch_directory.h"
#include "support/test_files.h"

namespace platform {
namespace {

using test_support::FileModeBits;
using test_support::EnvironmentGuard;

// The variables that decide the per-user directories, set for one case.
struct Variables {
  // Null leaves the variable unset, an empty string sets it to nothing; HomeDir must treat both
  // alike.
  const char* quillboxHome;
  const char* xdgConfigHome;
  const char* xdgRuntimeDir;
  const char* home;
};

class DirectoryVariables {
 public:
  explicit DirectoryVariables(const Variables& v)
      : quillboxHome_("QUILLBOX_HOME", v.quillboxHome),
        xdgConfigHome_("XDG_CONFIG_HOME", v.xdgConfigHome),
        xdgRuntimeDir_("XDG_RUNTIME_DIR", v.xdgRuntimeDir),
        home_("HOME", v.home) {}

 private:
  // The guards put the old values back when the object ends.
  EnvironmentGuard quillboxHome_, xdgConfigHome_, xdgRuntimeDir_, home_;
};

TEST(HomeDir, PrefersQuillboxHomeThenXdgThenHome) {
  struct Case {
    Variables variables;
    std::string expected;
  };
  const std::string here = CurrentDirectory();
  // QUILLBOX_HOME is taken as the directory itself, completed from the current directory if
  // relative. XDG_CONFIG_HOME gets quillbox/ appended and is passed over when relative, so
  // "relative" leads to /home/ann/.config/quillbox/. The result has one closing slash whether or
  // not the variable had one.
  const Case cases[] = {
      {{"/opt/qb", "/x", nullptr, "/home/ann"}, "/opt/qb/"},
      {{"/opt/qb/", nullptr, nullptr, "/home/ann"}, "/opt/qb/"},
      {{"rel/qb", nullptr, nullptr, "/home/ann"}, here + "/rel/qb/"},
      {{"", "/x/config", nullptr, "/home/ann"}, "/x/config/quillbox/"},
      {{nullptr, "/x/config/", nullptr, "/home/ann"}, "/x/config/quillbox/"},
      {{nullptr, "relative", nullptr, "/home/ann"}, "/home/ann/.config/quillbox/"},
      {{nullptr, "", nullptr, "/home/ann"}, "/home/ann/.config/quillbox/"},
      {{nullptr, nullptr, nullptr, "/home/ann/"}, "/home/ann/.config/quillbox/"},
  };
  for (const Case& c : cases) {
    DirectoryVariables set(c.variables);
    EXPECT_EQ(HomeDir(), c.expected);
  }
}

TEST(DefaultTempDir, PrefersTheRuntimeDirectory) {
  {
    DirectoryVariables set({nullptr, nullptr, "/run/user/1000", "/home/ann"});
    EXPECT_EQ(DefaultTempDir(), "/run/user/1000/quillbox/");
  }
  {
    DirectoryVariables set({nullptr, nullptr, nullptr, "/home/ann"});
    EXPECT_EQ(DefaultTempDir(), "/home/ann/.cache/quillbox/");
  }
  DirectoryVariables set({nullptr, nullptr, nullptr, nullptr});
  EXPECT_FALSE(UserHomeDirectory().empty()) << "the password database answers without HOME";
}

TEST(MakeDirectories, CreatesMissingLevelsPrivately) {
  test_support::ScratchDirectory scratch;
  // Neither 0700 nor 0755 has a bit that 022 removes, so the modes below are exact.
  mode_t savedMask = umask(022);
  std::string deep = scratch.file("a/b/c/");
  ASSERT_TRUE(MakeDirectories(deep));
  for (const char* level : {"a", "a/b", "a/b/c"})
    EXPECT_EQ(FileModeBits(scratch.file(level)), 0700u) << level;
  EXPECT_TRUE(MakeDirectories(scratch.file("a/b"))) << "existing directories are fine";
  ASSERT_TRUE(MakeDirectories(scratch.file("open"), 0755));
  EXPECT_EQ(FileModeBits(scratch.file("open")), 0755u);
  umask(savedMask);

  test_support::WriteFile(scratch.file("file"), "");
  Outcome blocked = MakeDirectories(scratch.file("file/sub"));
  ASSERT_FALSE(blocked);
  EXPECT_NE(blocked.error().find("Not a directory"), std::string::npos) << blocked.error();
  // An existing name counts as success just when it is a directory.
  EXPECT_FALSE(MakeDirectories(scratch.file("file")));
  EXPECT_FALSE(MakeDirectories(""));
}

}  // namespace
}  // namespace platform
