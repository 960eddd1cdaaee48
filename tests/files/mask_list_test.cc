// Which names a mask list lets through.
#include "files/mask_list.h"

#include <gtest/gtest.h>

#include <string>

namespace files {
namespace {

// The whole name has to fit one mask of the list; a mask that fits only its beginning counts as a
// miss, and the next one is tried.
TEST(MatchMaskList, MatchesLikeTheFileDialogShould) {
  struct Case {
    const char* name;
    std::string file;
    std::string masks;
    bool expected;
  };
  // The accented name is 9 bytes long but 7 characters, and so fits the 7 characters of "?t?.tex".
  // A star before a dot may itself cover dots, as in my.thesis.tex.
  const Case cases[] = {
      {"letters without regard to case", "main.tex", "*.TEX", true},
      {"upper-case name, lower-case mask", "NOTES.TEX", "*.tex", true},
      {"*.* needs a dot", "Makefile", "*.*", false},
      {"*.* with a dot", "a.b", "*.*", true},
      {"a dot file has a dot", ".latexmkrc", "*.*", true},
      {"a mask that matches only the beginning fails", "A.TEX", "*.T", false},
      {"so the next mask is tried", "A.TEX", "*.T,*.TEX", true},
      {"no mask matches", "a.log", "*.tex,*.sty", false},
      {"a later mask matches", "a.sty", "*.tex,*.sty", true},
      {"several dots", "my.thesis.tex", "*.tex", true},
      {"the extension is the last part", "a.tex.bak", "*.tex", false},
      {"? is one character", "chap1.tex", "chap?.tex", true},
      {"? is exactly one", "chap10.tex", "chap?.tex", false},
      {"? at the end of the name fails", "chap.tex", "chap.tex?", false},
      {"? is one character of UTF-8", "\xc3\xa9t\xc3\xa9.tex", "?t?.tex", true},
      {"a name that is not UTF-8", "\xff\xfe.tex", "*.tex", true},
      {"* alone takes every name", "Makefile", "*", true},
      {"* at the end of a mask takes the rest", "Makefile", "Make*,*.tex", true},
      {"* before anything but a dot matches nothing", "abc", "*c", false},
      {"a plain name", "book.tex", "book.tex", true},
      {"a plain name is whole", "book.tex", "book", false},
      {"empty mask", "a.tex", "", false},
      {"empty masks between commas", "a.tex", ",,", false},
      {"an empty mask does not stop the list", "a.tex", ",*.tex", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MatchMaskList(c.file, c.masks), c.expected);
  }
}

TEST(MatchMaskList, LongAndHostileMasksEndQuickly) {
  std::string longList;
  while (longList.size() < 200) longList += "*.x,";
  // Comes after 50 masks of 4 characters each, so the first check passes only if the list is read
  // to its end.
  longList += "*.tex";
  EXPECT_TRUE(MatchMaskList("a.tex", longList));
  EXPECT_FALSE(MatchMaskList("a.sty", longList));

  // Many stars against a name of many dots: a matcher that tries every way
  // of placing the stars would never finish.
  std::string stars;
  while (stars.size() < 200) stars += "*.";
  // Now 100 stars with their dots and a y. The name below is 125 times "a." and ends in a dot, so
  // the y can never be met.
  stars += "y";
  std::string dots;
  while (dots.size() < 250) dots += "a.";
  EXPECT_FALSE(MatchMaskList(dots, stars));
  // The last 21 characters are ten times "*." and the y. The name has 125 dots for ten stars, so a
  // star must reach across dots to find the match.
  EXPECT_TRUE(MatchMaskList(dots + "y", stars.substr(stars.size() - 21)));
}

}  // namespace
}  // namespace files
