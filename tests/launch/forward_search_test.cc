// Forward search: the page of a source line in the SyncTeX data that
// pdfLaTeX wrote for a book of two chapters (tests/launch/synctex, made
// in /tmp/st with -synctex=-1; chapter one breaks its page after line 4).
#include "launch/forward_search.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace launch {
namespace {

TEST(ForwardSearchTest, EachLineIsOnThePageSyncTeXGivesIt) {
  const std::string data = QB_SOURCE_DIR "/tests/launch/synctex/thesis.synctex";
  struct Case {
    const char* name;
    std::string file;
    int line;
    std::optional<int> page;
  } cases[] = {
      {"the chapter's heading", "/tmp/st/chapters/one.tex", 1, 1},
      {"a line on the first page", "/tmp/st/chapters/one.tex", 2, 1},
      {"an empty line: the nearest line before it", "/tmp/st/chapters/one.tex", 3, 1},
      {"after the page break", "/tmp/st/chapters/one.tex", 5, 2},
      {"past the end: the last line's page", "/tmp/st/chapters/one.tex", 40, 2},
      {"an input named later in the data", "/tmp/st/chapters/two.tex", 2, 3},
      {"a file the document does not input", "/tmp/st/chapters/three.tex", 1, std::nullopt},
      {"a relative name is no full name", "chapters/one.tex", 1, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ifstream in(data);
    ASSERT_TRUE(in) << data;
    EXPECT_EQ(SyncTeXPage(in, c.file, c.line, "/tmp/st/"), c.page);
  }
}

TEST(ForwardSearchTest, DamagedDataGivesNoPage) {
  for (const char* text : {"", "Input:1:/a.tex\n", "Input:x:/a.tex\n{1\n[1,2:0,0\n", "Input:1:/a.tex\n[1,2:0,0\n",
                           "Input:1:/a.tex\n{1\n[1\n(1,\nh1,x\n", "Input:1/a.tex\n{1\n[1,2:0,0\n"}) {
    SCOPED_TRACE(text);
    std::istringstream in(text);
    EXPECT_EQ(SyncTeXPage(in, "/a.tex", 2, "/"), std::nullopt);
  }
  std::istringstream good("Input:1:a.tex\n{7\n[1,2:0,0\n");
  EXPECT_EQ(SyncTeXPage(good, "/doc/a.tex", 2, "/doc/"), 7) << "a name relative to the document";
}

}  // namespace
}  // namespace launch
