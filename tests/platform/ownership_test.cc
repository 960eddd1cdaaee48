/*
 * Builds files, directories and links with chosen modes and owners in a scratch directory, then
 * asks the ownership functions about them. The first test ties modes and kinds of entry to the
 * refusal text of the three checks. The second looks at both the answer and the mode left behind
 * when a directory is made private. The third brings in a second user, since refusal by owner
 * cannot be shown with one's own files. Setup comes before the calls, because the answers depend
 * on the file system as it then stands.
 */
#include "platform/ownership.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/other_user.h"
#include "support/scratch_directory.h"
#include "support/test_files.h"

namespace platform {
namespace {

using test_support::ScratchDirectory;
using test_support::WriteFile;

TEST(Ownership, OnlyWhatIsTheUsersAloneIsTrusted) {
  ScratchDirectory scratch;
  // The umask cuts the mode given to mkdir, so chmod sets the exact bits afterwards: under umask
  // 022 a requested 01777 would end as 01755 and others could no longer write there.
  auto directory = [&](const char* name, unsigned mode) {
    std::string path = scratch.file(name);
    mkdir(path.c_str(), 0700);
    chmod(path.c_str(), mode);
    return path;
  };
  auto file = [&](const char* name, unsigned mode) {
    std::string path = scratch.file(name);
    WriteFile(path, "x", mode);
    chmod(path.c_str(), mode);
    return path;
  };
  // The two file checks differ on group write: 0660 is refused under kOwnFile, while 0664 passes
  // under kTrustedFile. Both refuse 0666, which lets others write.
  enum Check { kPrivateDirectory, kOwnFile, kTrustedFile };
  struct Case {
    const char* label;
    std::string path;
    Check check;
    const char* refusal;  // nullptr: trusted
  };
  // Initializers run from top to bottom, so the first row has created "private" before later rows
  // name it where a file is expected. Mode 01777 is refused although its sticky bit limits who may
  // delete entries.
  const Case cases[] = {
      {"a private directory", directory("private", 0700), kPrivateDirectory, nullptr},
      {"a directory others may read", directory("readable", 0755), kPrivateDirectory, nullptr},
      {"a directory open to all", directory("open", 01777), kPrivateDirectory, "others may write it"},
      {"a directory its group may write", directory("group", 0770), kPrivateDirectory, "others may write it"},
      {"a file as a directory", file("plain", 0600), kPrivateDirectory, "Not a directory"},
      {"a missing directory", scratch.file("missing"), kPrivateDirectory, "No such file or directory"},
      {"a private file", file("private.dsk", 0600), kOwnFile, nullptr},
      {"a file others may write", file("open.dsk", 0666), kOwnFile, "others may write it"},
      {"a file its group may write", file("group.dsk", 0660), kOwnFile, "others may write it"},
      {"a directory as a file", scratch.file("private"), kOwnFile, "not a regular file"},
      {"a configuration file others may read", file("doc.CFG", 0644), kTrustedFile, nullptr},
      {"a configuration file its group may write", file("group.CFG", 0664), kTrustedFile, nullptr},
      {"a configuration file open to all", file("open.CFG", 0666), kTrustedFile, "others may write it"},
      {"a directory as a configuration file", scratch.file("private"), kTrustedFile, "not a regular file"},
      {"a missing configuration file", scratch.file("missing.CFG"), kTrustedFile, "No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Outcome checked = c.check == kPrivateDirectory ? CheckPrivateDirectory(c.path)
                      : c.check == kOwnFile        ? CheckOwnFile(c.path)
                                                   : CheckTrustedFile(c.path);
    if (!c.refusal) {
      EXPECT_TRUE(checked) << checked.error();
      continue;
    }
    ASSERT_FALSE(checked);
    EXPECT_NE(checked.error().find(c.refusal), std::string::npos) << checked.error();
  }
}

// The user's own directory that others may write is made private; a link
// to one, a file and a missing name are left as they are.
TEST(Ownership, OnlyTheUsersOwnDirectoryIsMadePrivate) {
  ScratchDirectory scratch;
  auto modeOf = [](const std::string& path) {
    struct stat status {};
    // lstat reports on a link itself and not on its target, 07777 drops the file type bits, and 0
    // stands for a missing name.
    return lstat(path.c_str(), &status) == 0 ? static_cast<unsigned>(status.st_mode & 07777) : 0u;
  };
  std::string open = scratch.file("open"), readable = scratch.file("readable"), target = scratch.file("target");
  for (const std::string& d : {open, readable, target}) mkdir(d.c_str(), 0700);
  chmod(open.c_str(), 0777);
  chmod(readable.c_str(), 0755);
  chmod(target.c_str(), 0777);
  ASSERT_EQ(symlink(target.c_str(), scratch.file("link").c_str()), 0);
  WriteFile(scratch.file("file"), "x", 0666);
  struct Case {
    const char* label;
    std::string path, changed;  // changed: whose mode is looked at
    bool privateAfter;          // the answer: private now
    unsigned mode;
  } cases[] = {
      {"open to all", open + "/", open, true, 0700},
      {"readable by others", readable, readable, true, 0755},
      // The link is not changed through; the open directory behind it is refused.
      {"a link to an open directory", scratch.file("link"), target, false, 0777},
      {"a file", scratch.file("file"), scratch.file("file"), false, 0666},
      {"missing", scratch.file("missing"), scratch.file("missing"), false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The call has to come before modeOf, which reads what it left behind: 0777 becomes 0700,
    // while 0755 stays as it is and still counts as private, because nobody else may write there.
    EXPECT_EQ(static_cast<bool>(MakeOwnDirectoryPrivate(c.path)), c.privateAfter);
    EXPECT_EQ(modeOf(c.changed), c.mode);
  }
}

TEST(Ownership, AnotherUsersDirectoryFileOrLinkIsRefused) {
  if (!test_support::CanRunAsOtherUser()) GTEST_SKIP() << "another user's files need root and setpriv";
  ScratchDirectory scratch;
  // The other user has to pass through the scratch directory to reach "shared", which needs the
  // execute bit for others.
  chmod(scratch.path().c_str(), 0755);
  std::string shared = scratch.file("shared");
  mkdir(shared.c_str(), 0777);
  chmod(shared.c_str(), 01777);
  if (!test_support::OtherUserCanWriteIn(shared)) GTEST_SKIP() << "the other user cannot reach the scratch directory";
  // The targets of the links belong to the test's own user and have private modes, so a refusal
  // through a link has to come from who owns the link.
  mkdir(scratch.file("mine").c_str(), 0700);
  WriteFile(scratch.file("mine/own.dsk"), "x", 0600);
  // With -m 700 and umask 077 the other user's directory and file get modes 0700 and 0600. Those
  // modes pass for the caller's own entries, so the refusals below turn on ownership.
  ASSERT_TRUE(test_support::RunAsOtherUser("cd " + shared + " && mkdir -m 700 dir && umask 077 && echo x > file"
                                           " && ln -s " + scratch.file("mine") + " link"
                                           " && ln -s " + scratch.file("mine/own.dsk") + " file-link"));
  EXPECT_FALSE(CheckPrivateDirectory(shared + "/dir"));
  EXPECT_FALSE(MakeOwnDirectoryPrivate(shared + "/dir"));
  EXPECT_FALSE(CheckOwnFile(shared + "/file"));
  EXPECT_FALSE(CheckTrustedFile(shared + "/file"));
  Outcome link = CheckPrivateDirectory(shared + "/link");
  ASSERT_FALSE(link);
  EXPECT_NE(link.error().find("a link owned by another user"), std::string::npos) << link.error();
  // A link of the user's to another user's link: that one could be changed
  // to point anywhere once checked, so every link of the chain counts.
  ASSERT_EQ(symlink((shared + "/link").c_str(), scratch.file("my-link").c_str()), 0);
  ASSERT_EQ(symlink((shared + "/file-link").c_str(), scratch.file("my-file-link").c_str()), 0);
  struct Case {
    const char* label;
    Outcome checked;
  };
  // The checks run while this array is built, so the links must exist by now. One chain is
  // my-file-link, shared/file-link, mine/own.dsk: both ends belong to the test's user, and the
  // middle link alone brings the refusal.
  const Case chains[] = {
      {"a directory through another user's link", CheckPrivateDirectory(scratch.file("my-link"))},
      // A name that ends in "/" names the link too, not only where it leads.
      {"another user's link named with a slash", CheckPrivateDirectory(shared + "/link/")},
      {"a chain named with a slash", CheckPrivateDirectory(scratch.file("my-link") + "//")},
      {"a file through another user's link", CheckOwnFile(scratch.file("my-file-link"))},
      {"a configuration file through another user's link", CheckTrustedFile(scratch.file("my-file-link"))},
  };
  for (const Case& c : chains) {
    SCOPED_TRACE(c.label);
    ASSERT_FALSE(c.checked);
    EXPECT_NE(c.checked.error().find("a link owned by another user"), std::string::npos) << c.checked.error();
  }
}

}  // namespace
}  // namespace platform
