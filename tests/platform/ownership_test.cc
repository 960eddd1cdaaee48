#include "platform/ownership.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/platform_test_support.h"
#include "support/other_user.h"

namespace platform {
namespace {

using platform_test::ScratchDirectory;
using platform_test::WriteTestFile;

TEST(Ownership, OnlyWhatIsTheUsersAloneIsTrusted) {
  ScratchDirectory scratch;
  auto directory = [&](const char* name, unsigned mode) {
    std::string path = scratch.file(name);
    mkdir(path.c_str(), 0700);
    chmod(path.c_str(), mode);
    return path;
  };
  auto file = [&](const char* name, unsigned mode) {
    std::string path = scratch.file(name);
    WriteTestFile(path, "x", mode);
    chmod(path.c_str(), mode);
    return path;
  };
  struct Case {
    const char* label;
    std::string path;
    bool isDirectory;
    const char* refusal;  // nullptr: trusted
  };
  const Case cases[] = {
      {"a private directory", directory("private", 0700), true, nullptr},
      {"a directory others may read", directory("readable", 0755), true, nullptr},
      {"a directory open to all", directory("open", 01777), true, "others may write it"},
      {"a directory its group may write", directory("group", 0770), true, "others may write it"},
      {"a file as a directory", file("plain", 0600), true, "Not a directory"},
      {"a missing directory", scratch.file("missing"), true, "No such file or directory"},
      {"a private file", file("private.dsk", 0600), false, nullptr},
      {"a file others may write", file("open.dsk", 0666), false, "others may write it"},
      {"a directory as a file", scratch.file("private"), false, "not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Outcome checked = c.isDirectory ? CheckPrivateDirectory(c.path) : CheckOwnFile(c.path);
    if (!c.refusal) {
      EXPECT_TRUE(checked) << checked.error();
      continue;
    }
    ASSERT_FALSE(checked);
    EXPECT_NE(checked.error().find(c.refusal), std::string::npos) << checked.error();
  }
}

TEST(Ownership, AnotherUsersDirectoryFileOrLinkIsRefused) {
  if (!test_support::CanRunAsOtherUser()) GTEST_SKIP() << "another user's files need root and setpriv";
  ScratchDirectory scratch;
  chmod(scratch.path().c_str(), 0755);
  std::string shared = scratch.file("shared");
  mkdir(shared.c_str(), 0777);
  chmod(shared.c_str(), 01777);
  if (!test_support::OtherUserCanWriteIn(shared)) GTEST_SKIP() << "the other user cannot reach the scratch directory";
  mkdir(scratch.file("mine").c_str(), 0700);
  ASSERT_TRUE(test_support::RunAsOtherUser("cd " + shared + " && mkdir -m 700 dir && umask 077 && echo x > file"
                                           " && ln -s " + scratch.file("mine") + " link"));
  EXPECT_FALSE(CheckPrivateDirectory(shared + "/dir"));
  EXPECT_FALSE(CheckOwnFile(shared + "/file"));
  Outcome link = CheckPrivateDirectory(shared + "/link");
  ASSERT_FALSE(link);
  EXPECT_NE(link.error().find("a link owned by another user"), std::string::npos) << link.error();
}

}  // namespace
}  // namespace platform
