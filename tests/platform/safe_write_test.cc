/*
 * Checks how files are written to disk by looking at what is left afterwards: content, permission
 * bits, owner, inode and the names in the directory. Four ways of writing are compared: replacing
 * a file, replacing it privately, making a new private one, and saving a document, which may be
 * written in place instead. The tests work in a scratch directory under a fixed umask, and
 * failures are provoked with a file size cap, locked directories and links. Cases about other
 * owners need root and are skipped without it.
 */
#include "platform/safe_write.h"

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include "support/other_user.h"
#include "support/scratch_directory.h"
#include "support/test_files.h"

namespace platform {
namespace {

using test_support::DirectoryNames;
using test_support::FileModeBits;
using test_support::ReadFile;
using test_support::ScratchDirectory;
using test_support::WriteFile;

using Names = std::vector<std::string>;

// A known umask for the test, the old one put back afterwards.
class SafeWriteTest : public ::testing::Test {
 protected:
  // The umask belongs to the whole process, so the old value has to be kept for TearDown. With 022
  // the expected modes are the same whatever the user's own setting.
  void SetUp() override { savedMask_ = umask(022); }
  void TearDown() override { umask(savedMask_); }

  ScratchDirectory scratch_;
  mode_t savedMask_ = 0;
};

// Runs write with the files written capped at 4096 bytes.
Outcome WriteUnderSmallFileLimit(const std::function<Outcome()>& write) {
  // This failure is what the caller gets if the cap cannot be set and the write is never run, so
  // it starts as a failure and not as a success.
  Outcome written = Outcome::failure("the file size cap could not be set");
  // The write has to happen inside the lambda, where the cap holds. Callers pass 20000 or 100000
  // bytes, well over 4096, so that the write breaks off.
  test_support::WithFileSizeLimit(4096, [&] { written = write(); });
  return written;
}

// The umask takes away the write bits of group and others: 0666 becomes 0644, while 0600 has
// nothing to lose.
TEST_F(SafeWriteTest, NewFilesGetTheModeLessTheUmask) {
  struct Case {
    const char* name;
    unsigned mode;
    unsigned expected;
  };
  const Case cases[] = {
      {"QUILLBOX.CFG", kDefaultFileMode, 0644},
      {"QUILLBOX.DSK", kPrivateFileMode, 0600},
      {"open.txt", 0666, 0644},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(SafeWriteFile(scratch_.file(c.name), "content", c.mode)) << c.name;
    EXPECT_EQ(ReadFile(scratch_.file(c.name)), "content");
    EXPECT_EQ(FileModeBits(scratch_.file(c.name)), c.expected) << c.name;
  }
  EXPECT_EQ(DirectoryNames(scratch_.path()), (Names{"QUILLBOX.CFG", "QUILLBOX.DSK", "open.txt"}))
      << "no temporary file is left behind";
}

TEST_F(SafeWriteTest, ReplacingKeepsThePermissionBits) {
  std::string path = scratch_.file("book.tex");
  WriteFile(path, "old old old", 0640);
  // The mode argument applies to new files. Here 0600 is passed, yet the existing 0640 must
  // survive.
  ASSERT_TRUE(SafeWriteFile(path, "new", kPrivateFileMode));
  EXPECT_EQ(ReadFile(path), "new");
  EXPECT_EQ(FileModeBits(path), 0640u);
  // Empty content is a valid replacement and must leave an empty file, not the previous text.
  ASSERT_TRUE(SafeWriteFile(path, ""));
  EXPECT_EQ(ReadFile(path), "");
  EXPECT_EQ(DirectoryNames(scratch_.path()), (Names{"book.tex"}));
}

TEST_F(SafeWriteTest, FailuresLeaveTheTargetAsItWas) {
  mkdir(scratch_.file("dir").c_str(), 0755);
  struct Case {
    std::string path;
    const char* reason;
  };
  const Case cases[] = {
      {scratch_.file("dir"), "Is a directory"},
      {scratch_.file("missing/x.tex"), "No such file or directory"},
      {"", "No such file or directory"},
  };
  for (const Case& c : cases) {
    Outcome written = SafeWriteFile(c.path, "data");
    ASSERT_FALSE(written) << c.path;
    EXPECT_NE(written.error().find(c.reason), std::string::npos) << written.error();
  }
  EXPECT_EQ(DirectoryNames(scratch_.path()), (Names{"dir"}));
  // The refused write must not leave a temporary file inside the directory it was pointed at,
  // either.
  EXPECT_TRUE(DirectoryNames(scratch_.file("dir")).empty());
}

TEST_F(SafeWriteTest, UnwritableDirectoryKeepsTheOldFile) {
  std::string directory = scratch_.file("locked");
  std::string path = directory + "/main.tex";
  mkdir(directory.c_str(), 0755);
  WriteFile(path, "precious", 0666);
  // The directory is locked after the file is in it. Mode 0555 still lets names be looked up but
  // takes no new entry, which a replacement needs.
  chmod(directory.c_str(), 0555);
  // The scratch directory must be open to the user the check runs as, or the refusal would come
  // from the path above and not from the locked directory.
  chmod(scratch_.path().c_str(), 0755);
  EXPECT_TRUE(test_support::RunWithoutRoot([&] {
    Outcome written = SafeWriteFile(path, "replacement");
    // The verdict is returned as a bool because the lambda may run in a child process, whose
    // variables and recorded failures do not reach this one.
    return !written && written.error().find("Permission denied") != std::string::npos;
  }));
  EXPECT_EQ(ReadFile(path), "precious");
  EXPECT_EQ(DirectoryNames(directory), (Names{"main.tex"}));
}

TEST_F(SafeWriteTest, AFailedWriteKeepsTheOldFileAndRemovesTheTemporary) {
  std::string path = scratch_.file("big.tex");
  WriteFile(path, "precious");
  Outcome written = WriteUnderSmallFileLimit([&] { return SafeWriteFile(path, std::string(100000, 'z')); });

  ASSERT_FALSE(written);
  EXPECT_NE(written.error().find("File too large"), std::string::npos) << written.error();
  EXPECT_EQ(ReadFile(path), "precious");
  EXPECT_EQ(DirectoryNames(scratch_.path()), (Names{"big.tex"}));
}

TEST_F(SafeWriteTest, FollowsTheUsersOwnLinksOnly) {
  mkdir(scratch_.file("real").c_str(), 0755);
  std::string target = scratch_.file("real/QUILLBOX.CFG");
  WriteFile(target, "old", 0600);
  std::string link = scratch_.file("QUILLBOX.CFG");
  ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);

  ASSERT_TRUE(SafeWriteFile(link, "new"));
  EXPECT_EQ(ReadFile(target), "new");
  EXPECT_EQ(FileModeBits(target), 0600u);
  struct stat status {};
  // lstat looks at the link itself; stat would follow it and report the target, hiding a link that
  // had been replaced by a regular file.
  ASSERT_EQ(lstat(link.c_str(), &status), 0);
  EXPECT_TRUE(S_ISLNK(status.st_mode)) << "the link stays a link";
  EXPECT_EQ(DirectoryNames(scratch_.file("real")), (Names{"QUILLBOX.CFG"}));

  // The checks above hold for any user, so they come before the skip; giving a link away is what
  // needs root.
  if (geteuid() != 0) GTEST_SKIP() << "a link owned by someone else needs root to make";
  // lchown changes the link's owner and leaves the target's alone, so the refusal that follows can
  // come only from who owns the link.
  ASSERT_EQ(lchown(link.c_str(), 65534, 65534), 0);
  Outcome refused = SafeWriteFile(link, "planted");
  EXPECT_FALSE(refused);
  EXPECT_EQ(ReadFile(target), "new");
}

TEST_F(SafeWriteTest, FollowsAChainOfLinksOnlyWhenEveryLinkIsTheUsers) {
  std::string target = scratch_.file("target.tex");
  WriteFile(target, "old");
  // This link is relative and the next one absolute, so the chain covers both. A relative target
  // is resolved from the directory of its link, not from the current one.
  ASSERT_EQ(symlink("target.tex", scratch_.file("first").c_str()), 0);
  ASSERT_EQ(symlink(scratch_.file("first").c_str(), scratch_.file("second").c_str()), 0);
  ASSERT_TRUE(SafeWriteFile(scratch_.file("second"), "new"));
  EXPECT_EQ(ReadFile(target), "new");

  if (!test_support::CanRunAsOtherUser()) GTEST_SKIP() << "another user's link needs root and setpriv";
  // Someone else's file behind someone else's link, in a directory open to all.
  chmod(scratch_.path().c_str(), 0755);
  std::string shared = scratch_.file("shared");
  mkdir(shared.c_str(), 0777);
  // mkdir's mode is reduced by the umask, 0777 to 0755, so the full mode is set separately. The
  // leading 1 is the sticky bit, as on a shared temporary directory.
  chmod(shared.c_str(), 01777);
  if (!test_support::OtherUserCanWriteIn(shared)) GTEST_SKIP() << "the other user cannot reach the scratch directory";
  ASSERT_TRUE(test_support::RunAsOtherUser("cd " + shared + " && echo theirs > victim && ln -s victim their-link"));
  std::string mine = scratch_.file("my-link");
  // The first link is the user's own and the second is not. Checking the first owner alone would
  // let the write through to the other user's file.
  ASSERT_EQ(symlink((shared + "/their-link").c_str(), mine.c_str()), 0);
  Outcome refused = SafeWriteFile(mine, "planted");
  EXPECT_FALSE(refused);
  EXPECT_NE(refused.error().find("a link owned by another user"), std::string::npos) << refused.error();
  EXPECT_EQ(ReadFile(shared + "/victim"), "theirs\n");
}

TEST_F(SafeWriteTest, AReplacedFileIsTheUsersNeverAnotherOwners) {
  if (!test_support::CanRunAsOtherUser()) GTEST_SKIP() << "another user's file needs root and setpriv";
  chmod(scratch_.path().c_str(), 0777);
  if (!test_support::OtherUserCanWriteIn(scratch_.path())) GTEST_SKIP() << "the other user cannot reach the scratch directory";
  std::string path = scratch_.file("theirs.tex");
  ASSERT_TRUE(test_support::RunAsOtherUser("echo theirs > " + path + " && chmod 664 " + path));
  // Replacing puts a new file under the name, so the owner becomes the writer while the old bits,
  // 0664, are carried over.
  ASSERT_TRUE(SafeWriteFile(path, "mine"));
  struct stat status {};
  ASSERT_EQ(stat(path.c_str(), &status), 0);
  EXPECT_EQ(status.st_uid, geteuid());
  EXPECT_EQ(status.st_mode & 0777, 0664u);
  EXPECT_EQ(ReadFile(path), "mine");
}

TEST_F(SafeWriteTest, APrivateFileIsPrivateWhateverTheOldOneWas) {
  std::string path = scratch_.file("QUILLBOX.DSK");
  WriteFile(path, "old", 0666);
  // Sets 0666 whatever the umask, so the old file is as open as possible before the private write
  // must bring it down to 0600.
  chmod(path.c_str(), 0666);
  ASSERT_TRUE(SafeWritePrivateFile(path, "new"));
  EXPECT_EQ(ReadFile(path), "new");
  EXPECT_EQ(FileModeBits(path), 0600u);
}

// A new file is made only where nothing is; whatever is there stays as it
// was, and a write that fails half-way leaves nothing behind.
TEST_F(SafeWriteTest, ANewFileIsMadeOnlyWhereNothingIs) {
  struct Case {
    const char* name;
    std::function<void(const std::string&)> before;  // given the path
    bool written;
    std::string content;  // of the path afterwards; "-" when nothing is there
  } cases[] = {
      {"nothing there", [](const std::string&) {}, true, "text"},
      {"a file there", [](const std::string& p) { WriteFile(p, "precious"); }, false, "precious"},
      {"a dangling link there",
       [this](const std::string& p) { ASSERT_EQ(symlink(scratch_.file("target").c_str(), p.c_str()), 0); }, false,
       "-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = scratch_.file("copy.save");
    // The rows share one path, so what the previous row left, a link's target included, is removed
    // first. unlink removes a link itself and does not follow it.
    unlink(path.c_str());
    unlink(scratch_.file("target").c_str());
    c.before(path);
    EXPECT_EQ(static_cast<bool>(WriteNewPrivateFile(path, "text")), c.written);
    // access follows links, so a dangling link reads as "-", just like an empty place; the result
    // of the write tells the two apart.
    EXPECT_EQ(access(path.c_str(), F_OK) == 0 ? ReadFile(path) : "-", c.content);
    if (c.written) {
      EXPECT_EQ(FileModeBits(path), 0600u);
    }
    // A link is never followed to make its target.
    EXPECT_NE(access(scratch_.file("target").c_str(), F_OK), 0);
  }

  std::string path = scratch_.file("big.save");
  // The name is new, so nothing old has to be kept: after the failed write the half-written file
  // itself must be gone.
  Outcome written = WriteUnderSmallFileLimit([&] { return WriteNewPrivateFile(path, std::string(100000, 'z')); });
  EXPECT_FALSE(written);
  EXPECT_NE(access(path.c_str(), F_OK), 0);
}


// The inode a name leads to, 0 when there is none.
ino_t InodeOf(const std::string& path) {
  struct stat status {};
  // stat follows links, so this is the inode of the file that would be read. The 0 lets a caller
  // treat a missing file as having no inode to compare.
  return stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

// A document is saved with regard for what its file is: a read-only one is
// refused, one that must stay the same file is written in place, any other
// is replaced as a whole.
TEST_F(SafeWriteTest, ADocumentIsSavedAsItsFileRequires) {
  // The read-only row is not skipped for root, whom file modes do not stop from writing, so the
  // refusal cannot rest on a failing open alone. The hard link row needs writing in place, since a
  // replacement would leave the second name with the old text.
  struct Case {
    const char* name;
    std::function<void(const std::string& dir, const std::string& path)> before;
    bool saved;
    bool sameInode;  // written in place
    std::string error;  // part of the failure's text
  } cases[] = {
      {"an ordinary file", [](const std::string&, const std::string& p) { WriteFile(p, "old"); }, true, false, ""},
      {"a new file", [](const std::string&, const std::string&) {}, true, false, ""},
      {"a read-only file", [](const std::string&, const std::string& p) { WriteFile(p, "old", 0444); }, false,
       true, "Permission denied"},
      {"a file with another hard link",
       [](const std::string& d, const std::string& p) {
         WriteFile(p, "old");
         ASSERT_EQ(link(p.c_str(), (d + "/second").c_str()), 0);
       },
       true, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A directory for each row keeps a second link or a leftover file from showing up in the next
    // one.
    ScratchDirectory dir("document");
    std::string path = dir.file("doc.tex");
    c.before(dir.path(), path);
    // Taken before saving, to be compared afterwards: a replacement brings another inode, while
    // writing in place or refusing keeps it.
    ino_t inode = InodeOf(path);
    Outcome saved = SaveDocumentFile(path, "new text");
    EXPECT_EQ(saved.ok(), c.saved) << saved.error();
    // Rows that expect success have an empty text here, which find reports at position 0, so this
    // check matters just for the failing row.
    EXPECT_NE(saved.error().find(c.error), std::string::npos) << saved.error();
    if (inode != 0) {
      EXPECT_EQ(InodeOf(path) == inode, c.sameInode);
    }
    EXPECT_EQ(ReadFile(path), c.saved ? "new text" : "old");
    if (test_support::FileExists(dir.file("second"))) {
      EXPECT_EQ(ReadFile(dir.file("second")), "new text");
    }
    // The check made without saving must agree with what the save did. It comes after the save, so
    // in the row of the new file the file exists by now.
    EXPECT_EQ(CheckDocumentWritable(path).ok(), c.saved);
    // No temporary file is left behind.
    for (const std::string& name : dir.names()) EXPECT_NE(name.front(), '.') << name;
  }
}

// A directory that takes no new file: a file there that may be written is
// written in place; a shorter text leaves nothing of the old one behind.
TEST_F(SafeWriteTest, ADocumentInAReadOnlyDirectoryIsWrittenInPlace) {
  std::string path = scratch_.file("doc.tex");
  WriteFile(path, "a much longer old text");
  // The user's own file (the one RunWithoutRoot runs as).
  if (geteuid() == 0) {
    // Without this the file would belong to root, and the user the check runs as could fail on the
    // file's own mode and not on the directory's.
    ASSERT_EQ(chown(path.c_str(), test_support::kOtherUserId, test_support::kOtherUserId), 0);
  }
  chmod(scratch_.path().c_str(), 0555);
  bool behaved = test_support::RunWithoutRoot([&] {
    // Both halves are needed: the existing file can be written in place, but a new one has no file
    // to fall back on and must fail.
    return SaveDocumentFile(path, "short").ok() && !SaveDocumentFile(scratch_.file("new.tex"), "x").ok();
  });
  // Write permission returns before the checks, as an ordinary user could not remove the
  // directory's contents without it.
  chmod(scratch_.path().c_str(), 0755);
  EXPECT_TRUE(behaved);
  EXPECT_EQ(ReadFile(path), "short");
  EXPECT_EQ(DirectoryNames(scratch_.path()), Names{"doc.tex"});
}

// Another user's file that the user may write stays theirs, with its group.
TEST_F(SafeWriteTest, AnotherUsersDocumentKeepsItsOwnerAndGroup) {
  if (!test_support::CanRunAsOtherUser()) GTEST_SKIP() << "another user's file needs root and setpriv";
  chmod(scratch_.path().c_str(), 0777);
  if (!test_support::OtherUserCanWriteIn(scratch_.path())) GTEST_SKIP() << "the other user cannot reach the scratch directory";
  std::string path = scratch_.file("theirs.tex");
  ASSERT_TRUE(test_support::RunAsOtherUser("echo theirs > " + path + " && chmod 666 " + path));
  // SafeWriteFile makes such a file the writer's own; saving a document must keep owner, group and
  // mode 0666 as they were.
  ASSERT_TRUE(SaveDocumentFile(path, "mine"));
  struct stat status {};
  ASSERT_EQ(stat(path.c_str(), &status), 0);
  EXPECT_EQ(status.st_uid, test_support::kOtherUserId);
  EXPECT_EQ(status.st_gid, test_support::kOtherUserId);
  EXPECT_EQ(status.st_mode & 0777, 0666u);
  EXPECT_EQ(ReadFile(path), "mine");
}


// Written in place, a text that does not fit fails before the old one is
// touched.
TEST_F(SafeWriteTest, ADocumentWrittenInPlaceThatDoesNotFitLeavesTheOldText) {
  std::string path = scratch_.file("doc.tex");
  WriteFile(path, "old text");
  // The second hard link is what makes the save go in place, where no untouched old copy would
  // remain if the text were cut short.
  ASSERT_EQ(link(path.c_str(), scratch_.file("second").c_str()), 0);
  // 20000 bytes cannot fit under the cap of 4096, so the lack of room has to be noticed before the
  // 8 old bytes are overwritten.
  Outcome written = WriteUnderSmallFileLimit([&] { return SaveDocumentFile(path, std::string(20000, 'n')); });
  EXPECT_FALSE(written.ok());
  EXPECT_EQ(ReadFile(path), "old text");
  EXPECT_EQ(ReadFile(scratch_.file("second")), "old text");
}

}  // namespace
}  // namespace platform
