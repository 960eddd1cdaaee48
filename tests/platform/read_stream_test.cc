/*
 * Checks reading by line, by byte and by whole file against real files in a scratch directory. The
 * line tests open a stream and pull lines until ReadStreamLine returns false; the others mix read,
 * seek and readByte, then look at the position and state those calls leave. A stream has to be
 * opened first, and running past the end changes its state until a seek resets it.
 */
#include "platform/read_stream.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <vector>

#include "support/scratch_directory.h"
#include "support/test_files.h"


namespace platform {
namespace {

using test_support::ScratchDirectory;
using test_support::WriteFile;

struct LineCase {
  const char* label;
  std::string content;
  std::vector<std::string> lines;
};

// Every line ReadStreamLine delivers, and the stream's state after the last.
std::vector<std::string> ReadAllLines(ReadStream& stream) {
  std::vector<std::string> lines;
  std::string line;
  while (ReadStreamLine(stream, line)) lines.push_back(line);
  // The call that ended the loop must have emptied line, so nothing of the last delivered line
  // stays in it.
  EXPECT_TRUE(line.empty());
  return lines;
}

TEST(ReadStreamLine, SplitsAtLineFeedsAndDropsCarriageReturns) {
  const std::string longLine(300, 'x');
  // A line keeps its first 255 characters and loses the rest up to the line feed, so 300 x's give
  // 255 and the next line is still "next". The zero-byte text carries its length 4, since a plain
  // literal would stop at the zero.
  const LineCase cases[] = {
      {"CR LF", "first\r\nsecond\r\n", {"first", "second"}},
      {"LF only", "first\nsecond\n", {"first", "second"}},
      {"no final LF", "first\nlast", {"first", "last"}},
      {"empty file", "", {}},
      {"empty lines", "\n\r\n\n", {"", "", ""}},
      {"lone CR inside", "a\rb\n", {"ab"}},
      {"over-long line", longLine + "\nnext\n", {std::string(255, 'x'), "next"}},
      {"over-long last line", "a\n" + longLine, {"a", std::string(255, 'x')}},
      {"exactly 255", std::string(255, 'y') + "\n", {std::string(255, 'y')}},
      {"zero byte", std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
  };
  ScratchDirectory scratch;
  for (const LineCase& c : cases) {
    std::string path = scratch.file("lines.txt");
    WriteFile(path, c.content);
    ReadStream stream;
    ASSERT_TRUE(stream.open(path)) << c.label;
    EXPECT_EQ(ReadAllLines(stream), c.lines) << c.label;
    // This holds even for texts that end in a line feed, because ReadAllLines makes one more call,
    // which meets the end.
    EXPECT_EQ(stream.state(), StreamState::kEndOfStream) << c.label;
  }
}

TEST(ReadStreamLine, LastLineWithoutLineFeedLeavesTheStreamInErrorState) {
  ScratchDirectory scratch;
  WriteFile(scratch.file("a.txt"), "one\ntwo");
  ReadStream stream;
  ASSERT_TRUE(stream.open(scratch.file("a.txt")));
  std::string line;
  ASSERT_TRUE(ReadStreamLine(stream, line));
  EXPECT_EQ(line, "one");
  EXPECT_TRUE(stream.ok());
  ASSERT_TRUE(ReadStreamLine(stream, line));
  EXPECT_EQ(line, "two");
  EXPECT_FALSE(stream.ok()) << "the last line ended at the end of the stream";
  // A leftover value shows that the failing call itself empties the string.
  line = "stale";
  EXPECT_FALSE(ReadStreamLine(stream, line));
  EXPECT_EQ(line, "");
  EXPECT_FALSE(ReadStreamLine(stream, line));
}

TEST(ReadStream, ReadsSeeksAndReportsItsPlace) {
  ScratchDirectory scratch;
  std::string content;
  // The letters repeat after 26 bytes and 2048 is no multiple of 26, so data from the wrong buffer
  // load would not compare equal.
  for (int i = 0; i < 5000; ++i) content += static_cast<char>('a' + i % 26);
  WriteFile(scratch.file("big.bin"), content);
  ReadStream stream;
  ASSERT_TRUE(stream.open(scratch.file("big.bin")));
  EXPECT_EQ(stream.size(), 5000);

  std::vector<std::uint8_t> chunk(3000);
  ASSERT_EQ(stream.read(chunk), 3000u);  // across the 2048-byte buffer
  EXPECT_EQ(std::string(chunk.begin(), chunk.end()), content.substr(0, 3000));
  EXPECT_EQ(stream.position(), 3000);

  ASSERT_TRUE(stream.seek(10));  // back into data read before
  char byte = 0;
  ASSERT_TRUE(stream.readByte(byte));
  EXPECT_EQ(byte, content[10]);
  ASSERT_TRUE(stream.seek(4990));
  EXPECT_EQ(stream.read(chunk), 10u);  // fewer than asked: the stream ended
  EXPECT_EQ(stream.state(), StreamState::kEndOfStream);
  EXPECT_EQ(stream.read(chunk), 0u);

  ASSERT_TRUE(stream.seek(0));  // a seek ends the end-of-stream state
  EXPECT_TRUE(stream.ok());
  EXPECT_FALSE(stream.seek(5001));
  EXPECT_FALSE(stream.seek(-1));
  // Reading all 5000 bytes works only if both refused seeks left the place at 0.
  chunk.resize(5000);
  EXPECT_EQ(stream.read(chunk), 5000u);
  EXPECT_TRUE(stream.ok()) << "reading exactly up to the end is no error";
}

TEST(ReadStream, OpensOnlyRegularFiles) {
  ScratchDirectory scratch;
  // A plain open of a pipe for reading waits for a writer, so open must turn it away without
  // blocking or this test would hang.
  mkfifo(scratch.file("pipe").c_str(), 0644);
  mkdir(scratch.file("dir").c_str(), 0755);
  struct Case {
    std::string path;
    const char* reason;
  };
  const Case cases[] = {
      {scratch.file("missing.tex"), "No such file or directory"},
      {scratch.file("dir"), "Is a directory"},
      {scratch.file("pipe"), "not a regular file"},
      {"", "No such file or directory"},
  };
  for (const Case& c : cases) {
    ReadStream stream;
    Outcome opened = stream.open(c.path);
    ASSERT_FALSE(opened) << c.path;
    EXPECT_NE(opened.error().find(c.reason), std::string::npos) << opened.error();
    EXPECT_EQ(stream.state(), StreamState::kNotOpen);
    std::string line;
    EXPECT_FALSE(ReadStreamLine(stream, line));
  }
}

TEST(ReadWholeFile, GivesTheContentOrWhyNot) {
  ScratchDirectory scratch;
  std::string content(10000, 'q');
  content += std::string("\r\n\0end", 6);
  WriteFile(scratch.file("f.txt"), content);
  std::string read;
  ASSERT_TRUE(ReadWholeFile(scratch.file("f.txt"), read));
  EXPECT_EQ(read, content);

  WriteFile(scratch.file("empty"), "");
  // read still holds the 10006 bytes from above; they must be replaced, not kept or appended to.
  ASSERT_TRUE(ReadWholeFile(scratch.file("empty"), read));
  EXPECT_EQ(read, "");

  Outcome missing = ReadWholeFile(scratch.file("none"), read);
  EXPECT_FALSE(missing);
  EXPECT_NE(missing.error().find(scratch.file("none")), std::string::npos);
}

}  // namespace
}  // namespace platform
