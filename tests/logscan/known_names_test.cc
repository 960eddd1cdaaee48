// The table of names a log scan has tried: every name must come back with
// its own value, also among thousands of names that differ in one byte,
// at every length the hash reads in a different way, and after clearing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logscan/known_names.h"

namespace {

using logscan::KnownNames;

TEST(KnownNamesTest, EveryNameKeepsItsOwnValue) {
  struct Case {
    const char* what;
    std::vector<std::string> names;
  };
  std::vector<std::string> oneByteApart;
  for (int i = 0; i < 3000; ++i) oneByteApart.push_back("./chap/section-" + std::to_string(i) + ".tex");
  std::vector<std::string> everyLength;  // 0 to 40 bytes: short, four-byte and eight-byte reads
  for (std::size_t n = 0; n <= 40; ++n) everyLength.push_back(std::string(n, 'a'));
  std::vector<std::string> lastByte;  // the same but for the last byte
  for (char c = 'a'; c <= 'z'; ++c) lastByte.push_back(std::string("./a-long-directory/") + c);
  const Case cases[] = {
      {"thousands of names one byte apart", oneByteApart},
      {"every length up to 40 bytes", everyLength},
      {"names that differ in their last byte", lastByte},
  };
  for (const Case& c : cases) {
    KnownNames known;
    for (std::size_t i = 0; i < c.names.size(); ++i) {
      EXPECT_EQ(known.find(c.names[i]), nullptr) << c.what << ": " << c.names[i];
      known.add(c.names[i], static_cast<int>(i) - 1);
    }
    EXPECT_EQ(known.size(), c.names.size()) << c.what;
    for (std::size_t i = 0; i < c.names.size(); ++i) {
      const int* value = known.find(c.names[i]);
      ASSERT_NE(value, nullptr) << c.what << ": " << c.names[i];
      EXPECT_EQ(*value, static_cast<int>(i) - 1) << c.what << ": " << c.names[i];
    }
    EXPECT_EQ(known.find(c.names.front() + "x"), nullptr) << c.what;
    known.add(c.names.front(), 99);  // known already: keeps its value
    EXPECT_EQ(*known.find(c.names.front()), -1) << c.what;
    known.clear();
    EXPECT_EQ(known.size(), 0u) << c.what;
    EXPECT_EQ(known.find(c.names.back()), nullptr) << c.what;
    known.add(c.names.back(), 7);
    EXPECT_EQ(*known.find(c.names.back()), 7) << c.what;
  }
}

}  // namespace
