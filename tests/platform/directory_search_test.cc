/*
 * Checks the directory search, the plain listing and the file queries against a scratch directory
 * filled anew for each test. The search takes a mask and DOS attribute bits and returns the
 * entries that both admit; the listing gives names and tells directories from the rest. Size,
 * time, permissions and attributes of a single path come from GetFileInfo. Results are collected
 * in maps by name, because the system returns entries in no fixed order.
 */
#include "platform/directory_search.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <map>

#include "support/environment_guard.h"
#include "support/other_user.h"
#include "support/scratch_directory.h"
#include "support/test_files.h"


namespace platform {
namespace {

using test_support::ScratchDirectory;
using test_support::WriteFile;

// A directory holding one entry of every kind the search tells apart.
class DirectorySearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The five bytes are the size that the file info test expects.
    WriteFile(scratch_.file("main.tex"), "hello");
    WriteFile(scratch_.file("Notes.TEX"), "");
    WriteFile(scratch_.file(".hidden.tex"), "x");
    WriteFile(scratch_.file("Makefile"), "");
    mkdir(scratch_.file("sub").c_str(), 0755);
    mkdir(scratch_.file(".git").c_str(), 0755);
    // A pipe is neither a file nor a directory; the search reports it with the system bit, 0x04.
    mkfifo(scratch_.file("pipe").c_str(), 0644);
  }

  // name -> attributes of what the search returned.
  std::map<std::string, int> search(std::string_view mask, std::uint8_t attributes) {
    std::map<std::string, int> found;
    for (const DirectoryEntry& entry : SearchDirectory(scratch_.path(), mask, attributes))
      found[entry.name] = entry.info.attributes;
    return found;
  }

  ScratchDirectory scratch_;
};

TEST_F(DirectorySearchTest, AdmitsEntriesByAttributeLikeDos) {
  using Found = std::map<std::string, int>;
  struct Case {
    const char* mask;
    std::uint8_t attributes;
    Found expected;
  };
  // An entry is admitted when its hidden (0x02), system (0x04) and directory (0x10) bits are all
  // asked for; the archive bit (0x20) is not needed, so mask 0x00 still finds plain files. .git
  // has 0x12 and is missing under 0x10 for want of the hidden bit. As in DOS, *.* also takes
  // Makefile, which has no dot, and *.tex ignores letter case.
  const Case cases[] = {
      {"*.*", 0x00, Found{{"main.tex", 0x20}, {"Notes.TEX", 0x20}, {"Makefile", 0x20}}},
      {"*.*", 0x10, Found{{"main.tex", 0x20}, {"Notes.TEX", 0x20}, {"Makefile", 0x20}, {"sub", 0x10}}},
      {"*.*", 0x37,
       Found{{"main.tex", 0x20},
             {"Notes.TEX", 0x20},
             {"Makefile", 0x20},
             {"sub", 0x10},
             {".git", 0x12},
             {".hidden.tex", 0x22},
             {"pipe", 0x04}}},
      {"*.tex", 0x27, Found{{"main.tex", 0x20}, {"Notes.TEX", 0x20}, {".hidden.tex", 0x22}}},
      {"*.log", 0x37, Found{}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(search(c.mask, c.attributes), c.expected) << c.mask << " " << int(c.attributes);
}

TEST_F(DirectorySearchTest, MissingDirectoryGivesNothing) {
  EXPECT_TRUE(SearchDirectory(scratch_.file("none"), "*.*", 0x37).empty());
  // A path that exists but is a file gives an empty result as well.
  EXPECT_TRUE(SearchDirectory(scratch_.file("main.tex"), "*.*", 0x37).empty());
}

TEST_F(DirectorySearchTest, ListingByNameTellsDirectoriesFromFilesAndFollowsLinks) {
  ASSERT_EQ(symlink("sub", scratch_.file("to-sub").c_str()), 0);
  ASSERT_EQ(symlink("main.tex", scratch_.file("to-main.tex").c_str()), 0);
  ASSERT_EQ(symlink("none", scratch_.file("dangling.tex").c_str()), 0);
  // A link to itself, which can never be resolved.
  ASSERT_EQ(symlink("loop.tex", scratch_.file("loop.tex").c_str()), 0);
  std::map<std::string, bool> found;
  // emplace reports false for a name already in the map, so an entry listed twice fails here.
  for (const NamedEntry& entry : ListDirectory(scratch_.path()))
    EXPECT_TRUE(found.emplace(entry.name, entry.directory).second) << entry.name << " twice";
  // to-sub counts as a directory because its target is one. The entries "." and ".." do not appear
  // either.
  const std::map<std::string, bool> expected = {
      {"main.tex", false}, {"Notes.TEX", false}, {".hidden.tex", false}, {"Makefile", false}, {"sub", true},
      {".git", true},      {"pipe", false},      {"to-sub", true},       {"to-main.tex", false}};
  EXPECT_EQ(found, expected) << "dangling links and link loops are left out";
  EXPECT_TRUE(ListDirectory(scratch_.file("none")).empty());
  EXPECT_TRUE(ListDirectory(scratch_.file("main.tex")).empty());
}

TEST_F(DirectorySearchTest, ReadOnlyMeansTheUserMayNotWrite) {
  WriteFile(scratch_.file("locked.tex"), "", 0444);
  // Another user must be able to enter the directory, or the lookup would fail before the file's
  // mode mattered.
  chmod(scratch_.path().c_str(), 0755);
  std::string locked = scratch_.file("locked.tex");
  // Root may write a file whatever its mode says, so under root the read-only bit would not show.
  EXPECT_TRUE(test_support::RunWithoutRoot([&] {
    std::optional<FileInfo> info = GetFileInfo(locked);
    return info && info->attributes == (kAttrArchive | kAttrReadOnly);
  }));
  std::optional<FileInfo> own = GetFileInfo(scratch_.file("main.tex"));
  ASSERT_TRUE(own);
  EXPECT_EQ(own->attributes & kAttrReadOnly, 0) << "the owner may write it";
}

TEST_F(DirectorySearchTest, FileInfoGivesSizeTimeAndKind) {
  const std::int64_t when = 1710506096;  // 2024-03-15 12:34:56 UTC
  // The access time and then the modification time, both in whole seconds.
  struct timespec times[2] = {{when, 0}, {when, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, scratch_.file("main.tex").c_str(), times, 0), 0);
  {
    test_support::EnvironmentGuard utc("TZ", "UTC");
    tzset();
    std::optional<FileInfo> info = GetFileInfo(scratch_.file("main.tex"));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->size, 5);
    EXPECT_EQ(info->modifiedSeconds, when);
    EXPECT_EQ(info->modified, (LocalDateTime{2024, 3, 15, 12, 34, 56}));
    // Only the permission bits, without the file type.
    EXPECT_EQ(info->permissions, 0644u);
  }
  // The guard has restored TZ by now; this makes the C library follow.
  tzset();

  EXPECT_FALSE(GetFileInfo(scratch_.file("none")));
  EXPECT_TRUE(FileExists(scratch_.file("main.tex")));
  EXPECT_FALSE(FileExists(scratch_.file("sub")));
  EXPECT_FALSE(FileExists(scratch_.file("none")));
  EXPECT_TRUE(DirectoryExists(scratch_.file("sub")));
  EXPECT_TRUE(DirectoryExists(scratch_.file("sub/")));
  EXPECT_FALSE(DirectoryExists(scratch_.file("main.tex")));
  // A slash at the end must not hide the leading dot: the name that counts is .git.
  EXPECT_EQ(GetFileInfo(scratch_.file(".git/"))->attributes, kAttrDirectory | kAttrHidden);
}

}  // namespace
}  // namespace platform
