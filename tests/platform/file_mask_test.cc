#include "platform/file_mask.h"

#include <gtest/gtest.h>

#include "platform/upcase.h"

namespace platform {
namespace {

TEST(MatchesFileMask, FollowsDosWildcards) {
  struct Case {
    const char* name;
    const char* mask;
    bool matches;
  };
  const Case cases[] = {
      {"main.tex", "*.*", true},
      {"Makefile", "*.*", true},  // *.* lists every name, with or without a dot
      {".latexmkrc", "*.*", true},
      {"main.tex", "*.TEX", true},  // letters match without regard to case
      {"MAIN.TEX", "*.tex", true},
      {"main.tex.bak", "*.tex", false},
      {"book.tar.gz", "*.gz", true},  // '*' runs over dots
      {"chap1.tex", "chap?.tex", true},
      {"chap10.tex", "chap?.tex", false},  // '?' is exactly one character
      {"chap.tex", "chap?.tex", false},
      {"chap1", "chap1.*", true},  // ".*" also admits no extension
      {"chap1.log", "chap1.*", true},
      {"chap12", "chap1.*", false},
      {"README", "*.", true},  // "*." lists the names without a dot
      {"read.me", "*.", false},
      {"main.tex", "", false},
      {"main.tex", "main.tex", true},
      {"main.tex", "main.te", false},
      {"main.tex", "*", true},
      {"a", "*a*", true},
      {"banana", "*an*a", true},
      {"my chap.tex", "my*.tex", true},
      {"\xC3\xA9t\xC3\xA9.tex", "\xC3\xA9*.TEX", true},  // bytes beyond ASCII compare exactly
      {"\xC3\x89t\xC3\xA9.tex", "\xC3\xA9*.TEX", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MatchesFileMask(c.name, c.mask), c.matches) << c.name << " ~ " << c.mask;
}

TEST(UpCase, ChangesOnlyAsciiLetters) {
  EXPECT_EQ(UpCaseString("abc xyz {}`@ AZ 09 \xE9\xC3\xA9"), "ABC XYZ {}`@ AZ 09 \xE9\xC3\xA9");
  EXPECT_EQ(UpCaseChar('a'), 'A');
  EXPECT_EQ(UpCaseChar('z'), 'Z');
  EXPECT_EQ(UpCaseChar('{'), '{');
  EXPECT_EQ(UpCaseChar('\xE4'), '\xE4');
}

}  // namespace
}  // namespace platform
