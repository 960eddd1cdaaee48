// Names the file dialogs ask about: directories, valid file names, files
// still to be created, and names typed relative to the tree.
#include "files/file_names.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/environment_guard.h"
#include "support/scratch_directory.h"
#include "support/test_files.h"


namespace files {
namespace {

// Runs tables of paths through IsValidFileName, IsDirectory, FileMissing and ResolveTypedName. The
// first three are checked against real entries that SetUp puts into the scratch directory before
// each fixture test, so expected values depend on which names exist there: creating new.tex,
// chap?.tex or none would change what several rows test. ResolveTypedName has a plain test of its
// own, which rests on HOME and the directory passed in instead of the fixture.
class FileNamesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test_support::WriteFile(at("main.tex"), "x");
    test_support::WriteFile(at("my chap, part 1; draft=2 [a+b].tex"), "x");
    // The star is a literal character of the name. With this file present "notes*.tex" counts as a
    // file name, while "*.tex", which matches no entry by that exact name, is taken as a mask.
    test_support::WriteFile(at("notes*.tex"), "x");
    test_support::WriteFile(at("why?.tex"), "x");
    mkdir(at("sub").c_str(), 0755);
    // The link points to itself, so following it ends in an error rather than at a file. Link
    // targets are relative to the directory holding the link, so they need no scratch path.
    symlink("loop", at("loop").c_str());
    // No entry called "none" is made, so the link itself exists but leads nowhere.
    symlink("none", at("dangling").c_str());
    symlink("sub", at("linked").c_str());
  }
  std::string at(std::string_view name) const { return scratch_.file(name); }
  test_support::ScratchDirectory scratch_;
};

TEST_F(FileNamesTest, ValidFileNames) {
  struct Case {
    const char* name;
    std::string path;
    bool expected;
  };
  const Case cases[] = {
      {"an existing file", at("main.tex"), true},
      {"a file still to be created", at("new.tex"), true},
      {"blanks, commas, semicolons, brackets", at("my chap, part 1; draft=2 [a+b].tex"), true},
      {"a name without extension", at("Makefile"), true},
      {"a star makes it a mask", at("*.tex"), false},
      {"an existing file named with a star is that file", at("notes*.tex"), true},
      {"and one named with a question mark", at("why?.tex"), true},
      {"so does a question mark", at("chap?.tex"), false},
      {"a wildcard in the extension", at("main.t*"), false},
      {"an existing directory", at("sub"), false},
      {"a link to a directory", at("linked"), false},
      {"a directory with its slash", at("sub/"), false},
      {"a missing directory", at("none/new.tex"), false},
      {"a file used as a directory", at("main.tex/x"), false},
      {"a name inside a link loop", at("loop/x"), false},
      {"the root", "/", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsValidFileName(c.path), c.expected);
  }
}

TEST_F(FileNamesTest, DirectoriesAndMissingFiles) {
  struct Case {
    const char* name;
    std::string path;
    bool directory;
    // True whenever no plain file is found, so a directory is both a directory and a missing file;
    // of these rows only main.tex gives false.
    bool missing;
  };
  const Case cases[] = {
      {"a plain file", at("main.tex"), false, false},
      {"nothing there", at("new.tex"), false, true},
      {"a directory", at("sub"), true, true},
      {"a directory with its slash", at("sub/"), true, true},
      {"a link to a directory", at("linked"), true, true},
      {"a link loop", at("loop"), false, true},
      {"a dangling link", at("dangling"), false, true},
      {"the root", "/", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsDirectory(c.path), c.directory);
    EXPECT_EQ(FileMissing(c.path), c.missing);
  }
}

// Dots are worked out from the text, and going up stops at the root: "../../../a" from /home/
// reaches / after one step and gives /a.
TEST(ResolveTypedName, RelativeNamesLieInTheTreesDirectory) {
  // Must be set before the first call, because the "~" rows expect /home/ann whoever runs the
  // test.
  test_support::EnvironmentGuard home("HOME", "/home/ann");
  struct Case {
    const char* name;
    const char* typed;
    const char* directory;
    const char* expected;
  };
  const Case cases[] = {
      {"a plain name", "book.tex", "/home/ann/", "/home/ann/book.tex"},
      {"a single character", "a", "/home/ann/", "/home/ann/a"},
      {"one level up with a mask", "../*.tex", "/home/ann/", "/home/*.tex"},
      {"dots inside", "./x/../y.tex", "/home/ann/", "/home/ann/y.tex"},
      {"an absolute name", "/tmp//a.tex", "/home/ann/", "/tmp/a.tex"},
      {"above the root", "../../../a", "/home/", "/a"},
      {"nothing typed gives the directory", "", "/home/ann/", "/home/ann/"},
      {"a directory keeps its slash", "sub/", "/home/", "/home/sub/"},
      {"a name in the home directory", "~/doc/a.tex", "/tmp/", "/home/ann/doc/a.tex"},
      {"the home directory itself", "~", "/tmp/", "/home/ann/"},
      {"up from the home directory", "~/../bob/b.tex", "/tmp/", "/home/bob/b.tex"},
      {"a tilde inside a name stays", "a~/b", "/tmp/", "/tmp/a~/b"},
      {"another user's tilde is a name", "~bob/b", "/tmp/", "/tmp/~bob/b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ResolveTypedName(c.typed, c.directory), c.expected);
  }
}

}  // namespace
}  // namespace files
