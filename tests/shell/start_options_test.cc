/*
 * Checks how command line words become start options and when a file name gets the TeX extension.
 * Both tests are tables of input and expected result, and need neither a shell nor files on disk.
 */
#include <gtest/gtest.h>

#include "shell/start_options.h"

namespace shell {
namespace {

TEST(StartOptions, ParametersSetFilesModesAndConfig) {
  // One name is the current file; with two, the first becomes the main file and the second the
  // current one, and a third is dropped. -E and -e clear the banner bit, -N clears the restore bit
  // and ignores what follows it. A relative -C name is joined to the working directory, an
  // absolute one is kept.
  struct Case {
    std::vector<std::string> words;
    std::string current, main, extra;
    unsigned mode;
  } cases[] = {
      {{}, "", "", "", kRestoreDesktop | kFirstStart | kShowBanner},
      {{"chap1"}, "chap1", "", "", kRestoreDesktop | kFirstStart | kShowBanner},
      {{"book.tex", "chap1.tex"}, "chap1.tex", "book.tex", "", kRestoreDesktop | kFirstStart | kShowBanner},
      {{"a", "b", "c"}, "b", "a", "", kRestoreDesktop | kFirstStart | kShowBanner},
      {{"-E", "x"}, "x", "", "", kRestoreDesktop | kFirstStart},
      {{"-e"}, "", "", "", kRestoreDesktop | kFirstStart},
      {{"-Nfoo"}, "", "", "", kFirstStart | kShowBanner},
      {{"-Cmy.cfg"}, "", "", "/work/my.cfg", kRestoreDesktop | kFirstStart | kShowBanner},
      {{"-C/etc/x.cfg"}, "", "", "/etc/x.cfg", kRestoreDesktop | kFirstStart | kShowBanner},
      {{"-Q", "-"}, "", "", "", kRestoreDesktop | kFirstStart | kShowBanner},
  };
  for (const Case& c : cases) {
    StartOptions o = ParseStartOptions(c.words, "/work");
    EXPECT_EQ(o.currentFile, c.current);
    EXPECT_EQ(o.mainFile, c.main);
    EXPECT_EQ(o.extraConfigFile, c.extra);
    EXPECT_EQ(o.startMode, c.mode) << (c.words.empty() ? "" : c.words[0]);
  }
  StartOptions t = ParseStartOptions({"-T/tmp/q"}, "/");
  EXPECT_TRUE(t.hasTempDir);
  EXPECT_EQ(t.tempDir, "/tmp/q");
  // Names and option values are kept whole (the start-up refuses a name
  // too long for its field instead of naming another file).
  StartOptions longName = ParseStartOptions(
      {std::string(100, 'x'), "-T" + std::string(100, 'y'), "-C/" + std::string(100, 'z')}, "/");
  EXPECT_EQ(longName.currentFile.size(), 100u);
  EXPECT_EQ(longName.tempDir.size(), 100u);
  // The slash plus 100 letters: the option letters are gone and nothing is put in front.
  EXPECT_EQ(longName.extraConfigFile.size(), 101u);
}

TEST(StartOptions, TeXExtensionOnlyWithoutDotInLastFour) {
  // In "a.b.chapter" the last four characters are "pter", so the extension is added. In "/a/b.c/d"
  // they are ".c/d", but that dot belongs to a directory and does not count. An empty name stays
  // empty.
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"chap1", "chap1.tex"},       {"A.B", "A.B"},
      {"a.b.chapter", "a.b.chapter.tex"}, {"x.tex", "x.tex"},
      {"my.dir/file", "my.dir/file.tex"}, {"/a/b.c/d", "/a/b.c/d.tex"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(WithTeXExtension(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace shell
