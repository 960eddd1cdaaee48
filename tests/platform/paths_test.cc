/*
 * Checks path handling with tables of inputs and exact results: splitting, making a path absolute,
 * joining, and the drive test. Most cases work on text alone and need no such files to exist. The
 * tests that change the current directory use a real scratch directory, since that state belongs
 * to the whole process.
 */
#include "platform/paths.h"

#include <gtest/gtest.h>

#include "platform/current_directory.h"
#include "support/scratch_directory.h"

namespace platform {
namespace {

TEST(SplitPath, CutsDirectoryNameAndExtension) {
  struct Case {
    const char* path;
    const char* directory;
    const char* name;
    const char* extension;
  };
  // The directory ends after the last slash, and the extension starts at the last dot of what
  // remains, unless that dot leads the name: "/x/.old.tex" gives "/x/", ".old" and ".tex". The
  // name ".." stays whole.
  const Case cases[] = {
      {"/home/a/b.tex", "/home/a/", "b", ".tex"},
      {"b.tex", "", "b", ".tex"},
      {"/home/a/", "/home/a/", "", ""},
      {"/", "/", "", ""},
      {"", "", "", ""},
      {"book.tar.gz", "", "book.tar", ".gz"},
      {"/x/README", "/x/", "README", ""},
      {"/x/.latexmkrc", "/x/", ".latexmkrc", ""},  // a leading dot hides, it starts no extension
      {"/x/.old.tex", "/x/", ".old", ".tex"},
      {"/x/name.", "/x/", "name", "."},
      {"/x.d/name", "/x.d/", "name", ""},                    // a dot in the directory is not an extension
      {"C:\\TEXT\\BOOK.TEX", "", "C:\\TEXT\\BOOK", ".TEX"},  // backslash and colon are ordinary
      {"/x/..", "/x/", "..", ""},
  };
  for (const Case& c : cases) {
    PathParts parts = SplitPath(c.path);
    EXPECT_EQ(parts.directory, c.directory) << c.path;
    EXPECT_EQ(parts.name, c.name) << c.path;
    EXPECT_EQ(parts.extension, c.extension) << c.path;
    // The split neither drops nor adds a character, so plain concatenation gives the path back.
    EXPECT_EQ(parts.directory + parts.name + parts.extension, c.path);
  }
}

TEST(FullPath, ResolvesLexicallyAgainstTheBase) {
  struct Case {
    const char* path;
    const char* base;
    const char* full;
  };
  const Case cases[] = {
      {"chap1.tex", "/home/ann/text", "/home/ann/text/chap1.tex"},
      {"chap1.tex", "/home/ann/text/", "/home/ann/text/chap1.tex"},
      {"../*.TEX", "/home/ann/text", "/home/ann/*.TEX"},
      {"./a/./b", "/w", "/w/a/b"},
      {"a//b", "/w", "/w/a/b"},
      {"/abs/../x", "/w", "/x"},
      {"../../../..", "/w/v", "/"},    // .. above the root stays at the root
      {"", "/home/ann", "/home/ann"},  // the empty path is the base
      {".", "/home/ann", "/home/ann"},
      {"sub/", "/home/ann", "/home/ann/sub/"},  // a trailing '/' is kept
      {"sub/..", "/home/ann", "/home/ann"},
      {"/", "/w", "/"},
      {"Chap1.TeX", "/Home", "/Home/Chap1.TeX"},  // letter case is kept
      {"my chap.tex", "/w", "/w/my chap.tex"},
  };
  for (const Case& c : cases) EXPECT_EQ(FullPath(c.path, c.base), c.full) << c.path << " in " << c.base;
}

TEST(FullPath, UsesTheCurrentDirectory) {
  test_support::ScratchDirectory scratch;
  std::string before = CurrentDirectory();
  ASSERT_TRUE(ChangeDirectory(scratch.path()));
  // The directory is read back because the system may report it with links resolved, unlike
  // scratch.path().
  std::string here = CurrentDirectory();
  EXPECT_EQ(FullPath("x.tex"), here + "/x.tex");
  EXPECT_EQ(FullPath(""), here);
  // Later tests share this process, and the scratch directory should not be the current one when
  // its destructor runs.
  ASSERT_TRUE(ChangeDirectory(before));
}

TEST(ChangeDirectory, ReportsWhyItFailed) {
  test_support::ScratchDirectory scratch;
  Outcome outcome = ChangeDirectory(scratch.file("missing"));
  ASSERT_FALSE(outcome);
  EXPECT_NE(outcome.error().find("No such file or directory"), std::string::npos) << outcome.error();
  // The length of 7 keeps the embedded NUL in the string. Passed on as a C string it would end at
  // "/tmp", an existing directory, and the change would wrongly succeed.
  EXPECT_FALSE(ChangeDirectory(std::string("/tmp\0/x", 7)));
}

TEST(JoinPath, PutsOneSlashBetween) {
  EXPECT_EQ(JoinPath("/a", "b"), "/a/b");
  EXPECT_EQ(JoinPath("/a/", "b"), "/a/b");
  EXPECT_EQ(JoinPath("", "b"), "b");
  // An absolute second path replaces the first.
  EXPECT_EQ(JoinPath("/a", "/etc/b"), "/etc/b");
  EXPECT_EQ(JoinPath("/", "b"), "/b");
}

TEST(DriveExists, HoldsForTheRootOnly) {
  EXPECT_TRUE(DriveExists('/'));
  EXPECT_FALSE(DriveExists('C'));
  EXPECT_FALSE(DriveExists('h'));
}

}  // namespace
}  // namespace platform
