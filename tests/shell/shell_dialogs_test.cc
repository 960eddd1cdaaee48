// The checks and the work behind the shell's own dialogs: the print
// fields, and which auxiliary files of the main document go.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "config/settings.h"
#include "setup_harness.h"
#include "shell/aux_files_dialog.h"
#include "shell/print_dialog.h"
#include "shell/shell_commands.h"
#include "support/scratch_directory.h"
#include "support/test_files.h"

namespace shell {
namespace {

namespace fs = std::filesystem;

// Both checkers run through one table: each gets a text it may change in place and says whether it
// is valid and, if not, where it goes wrong.
TEST(PrintFields, DimensionsAndPageSelections) {
  struct Case {
    const char* text;
    setup::CheckResult (*check)(std::string&);
    bool valid;
    // Counted from 0, the first character that does not fit: 2 in "2.-5cm" is the minus. Where
    // something is missing it is the length of the text, as 1 for a lone "-" or 2 for "1.".
    std::size_t badPos;
    // The text as the check leaves it. Blanks around a valid entry go, so "  .5pt " becomes
    // ".5pt"; the rejected entries here come back as they were typed.
    const char* tidy;
  } cases[] = {
      {"2.5cm", CheckDimension, true, 0, "2.5cm"},
      {"-1in", CheckDimension, true, 0, "-1in"},
      {"10", CheckDimension, true, 0, "10"},
      {"", CheckDimension, true, 0, ""},
      {"  .5pt ", CheckDimension, true, 0, ".5pt"},
      {"3sp", CheckDimension, true, 0, "3sp"},
      {"2.-5cm", CheckDimension, false, 2, "2.-5cm"},
      {"2,5cm", CheckDimension, false, 1, "2,5cm"},
      {"2.5CM", CheckDimension, false, 3, "2.5CM"},
      {"2.5cmm", CheckDimension, false, 5, "2.5cmm"},
      {"2.5cx", CheckDimension, false, 4, "2.5cx"},
      {"-", CheckDimension, false, 1, "-"},
      {"cm", CheckDimension, false, 0, "cm"},
      {"1.*.3", CheckPageSelection, true, 0, "1.*.3"},
      {"*", CheckPageSelection, true, 0, "*"},
      {" -2 ", CheckPageSelection, true, 0, "-2"},
      {"", CheckPageSelection, true, 0, ""},
      {"1..3", CheckPageSelection, false, 2, "1..3"},
      {"1.", CheckPageSelection, false, 2, "1."},
      {"*5", CheckPageSelection, false, 1, "*5"},
      {"-", CheckPageSelection, false, 1, "-"},
      {"1,2", CheckPageSelection, false, 1, "1,2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A copy, since the check takes a reference it can write through.
    std::string text = c.text;
    setup::CheckResult result = c.check(text);
    EXPECT_EQ(result.valid, c.valid);
    if (!c.valid) {
      EXPECT_EQ(result.badPos, c.badPos);
    }
    EXPECT_EQ(text, c.tidy);
  }
}

// A document directory full of files that look like auxiliary files, and
// some next to it.
struct AuxFilesTest : ::testing::Test {
  // Stays ahead of doc, whose initializer calls scratch.file: members are initialized in the order
  // they are declared.
  test_support::ScratchDirectory scratch{"qb-aux"};
  std::string doc = scratch.file("doc");
  config::Settings s;

  // Has to work on a directory that is already filled, because a test calls it again after each of
  // its cases.
  void SetUp() override {
    // A directory with the name of an auxiliary file, for the pattern %PBp.nav to meet.
    fs::create_directories(doc + "/book.nav");
    fs::create_directories(doc + "/sub");
    for (const char* name : {"book.tex", "book.aux", "book.log", "book.toc", "book.pdf", "book.synctex.gz",
                             "bookish.aux", "other.aux", "chap1.aux", "chap1.tex", "Notes.TEX", "sub/book.aux"})
      test_support::WriteFile(doc + "/" + name, "x");
    // These two lie outside the document directory: one is what "../" patterns aim at, the other
    // is where the link book.out leads.
    test_support::WriteFile(scratch.file("book.aux"), "outside");
    test_support::WriteFile(scratch.file("target.txt"), "keep");
    // create_symlink throws when the name is taken, so a link left from an earlier call is kept.
    // is_symlink looks at the link itself, not at its target.
    if (!fs::is_symlink(doc + "/book.out")) fs::create_symlink(scratch.file("target.txt"), doc + "/book.out");
    s.MainFile = doc + "/book.tex";
  }

  // Names come back relative to doc, so a file deleted outside it would show up with a leading
  // "../". A set makes the order of deletion irrelevant.
  std::set<std::string> deleted(const std::string& extensions) {
    s.Extensions = extensions;
    std::set<std::string> names;
    for (const std::string& path : DeleteAuxiliaryFiles(s)) names.insert(fs::path(path).lexically_relative(doc));
    return names;
  }
};

TEST_F(AuxFilesTest, OnlyTheCheckedFilesOfTheMainDocumentGo) {
  struct Case {
    const char* name;
    // The sign after an item tells its state: ";" checked, "," not checked.
    // "%PBp.aux;%PBp.log;%PBp.toc," therefore deletes book.aux and book.log and leaves book.toc.
    const char* extensions;
    std::set<std::string> deleted;
  } cases[] = {
      {"the checked items", "%PBp.aux;%PBp.log;%PBp.toc,", {"book.aux", "book.log"}},
      {"a mask: the document's files, never the document", "%PBp.*;",
       {"book.aux", "book.log", "book.toc", "book.pdf", "book.synctex.gz"}},
      {"every match of a pattern goes", "*.aux;", {"book.aux", "bookish.aux", "other.aux", "chap1.aux"}},
      {"an included chapter's file", "%Pp*.aux;", {"book.aux", "bookish.aux", "other.aux", "chap1.aux"}},
      {"TeX files never go", "*.*;chap1.tex;*.TEX;",
       {"book.aux", "book.log", "book.toc", "book.pdf", "book.synctex.gz", "bookish.aux", "other.aux",
        "chap1.aux"}},
      {"names that lead out of the directory", "../%Bp.aux;%Pp/sub/%Bp.aux;%Pp../book.aux;/etc/passwd;", {}},
      {"links and directories are not followed", "%PBp.out;%PBp.nav;", {}},
      {"nothing checked", "%PBp.aux,%PBp.log,", {}},
      {"an item that ends the list is not checked", "%PBp.aux", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(deleted(c.extensions), c.deleted);
    SetUp();  // the files again, where the case deleted some
  }
  EXPECT_EQ(test_support::ReadFile(scratch.file("book.aux")), "outside");
  EXPECT_EQ(test_support::ReadFile(scratch.file("target.txt")), "keep");
  EXPECT_TRUE(fs::exists(doc + "/sub/book.aux"));
  EXPECT_TRUE(fs::exists(doc + "/chap1.tex"));
  EXPECT_TRUE(fs::exists(doc + "/Notes.TEX"));
}

// With no main file even the plain pattern *.aux deletes nothing, though matching files exist.
// Once CurrentFile is set, it stands in for the main file and %PBp.aux finds book.aux.
TEST_F(AuxFilesTest, WithoutADocumentNothingGoes) {
  s.MainFile = "";
  EXPECT_TRUE(deleted("%PBp.aux;*.aux;").empty());
  s.CurrentFile = doc + "/book.tex";
  EXPECT_EQ(deleted("%PBp.aux;"), std::set<std::string>{"book.aux"});
}

// The dialog shows the items as checked, Space changes one, and OK stores
// the checks and deletes; cancelling does neither.
using AuxFilesDialogTest = testing::SetupShellTest;

// Both cases uncheck book.aux and differ only in the key that ends the dialog. After Enter the
// list reads "%PBp.aux,%PBp.log;", so only book.log goes; after Esc the list and both files are as
// before.
TEST_F(AuxFilesDialogTest, OkStoresTheChecksAndDeletes) {
  struct Case {
    const char* name;
    ui::KeyCode end;
    const char* extensions;
    bool logKept;
  } cases[] = {
      {"OK", ui::kbEnter, "%PBp.aux,%PBp.log;", false},
      {"cancel", ui::kbEsc, "%PBp.aux;%PBp.log;", true},
  };
  writeHomeConfig("[Formats]\r\nExtensions=%PBp.aux;%PBp.log;\r\n");
  fs::create_directories(dir.file("doc"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Keeps the checks stored by the first case from reaching the second.
    config::ResetSettings();
    // Written for each case, as the OK case deletes book.log.
    for (const char* name : {"doc/book.tex", "doc/book.aux", "doc/book.log"}) dir.write(name, "x");
    backend.pushKey(ui::kbEsc);  // the banner
    backend.push(ui::Event::command(cmDeleteAuxFiles));
    backend.pushKey(ui::kbSpace);  // the first item, book.aux, unchecked
    backend.pushKey(c.end);
    // The message with the count appears only after OK and needs its own Enter, ahead of the Alt-X
    // that runShell adds.
    if (c.end == ui::kbEnter) backend.pushKey(ui::kbEnter);  // how many went
    runShell(dir.file("doc/book.tex"));
    EXPECT_EQ(backend.showed("Files deleted: 1"), c.end == ui::kbEnter);
    EXPECT_EQ(config::settings().Extensions, c.extensions);
    EXPECT_TRUE(fs::exists(dir.file("doc/book.aux")));
    EXPECT_EQ(fs::exists(dir.file("doc/book.log")), c.logKept);
    EXPECT_TRUE(fs::exists(dir.file("doc/book.tex")));
    // Storing the checks does not mark a settings section as changed, even after OK.
    EXPECT_EQ(config::settings().ChangedSections, 0);
  }
}

}  // namespace
}  // namespace shell
