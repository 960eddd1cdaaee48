// The frame format on its own: encoding, and reading from a byte stream
// that may end, stall or fail anywhere.

#include <gtest/gtest.h>

#include <cerrno>

#include "pipe/frame.h"

namespace namedpipe {
namespace {

// Takes int so that values above 0x7F can be written plainly, and appends one by one so that zero
// bytes do not end the string.
std::string Bytes(std::initializer_list<int> values) {
  std::string bytes;
  for (int v : values) bytes.push_back(static_cast<char>(v));
  return bytes;
}

TEST(EncodeFrame, LengthLowByteFirstThenCodeAndText) {
  struct Case {
    char code;
    std::string text;
    std::optional<std::string> bytes;
  };
  // The length counts the code and the text but not its own two bytes. 299 characters and the code
  // make 300, or 0x012C, sent as 2C 01. The largest length is 4095, so 4094 characters still fit
  // and 4095 give no frame.
  const Case cases[] = {
      {'R', "0", Bytes({0x02, 0x00, 'R', '0'})},
      {'Q', "", Bytes({0x01, 0x00, 'Q'})},
      {'R', "-1", Bytes({0x03, 0x00, 'R', '-', '1'})},
      {'E', std::string(299, 'x'), Bytes({0x2C, 0x01, 'E'}) + std::string(299, 'x')},
      {'X', std::string(4094, 'x'), Bytes({0xFF, 0x0F, 'X'}) + std::string(4094, 'x')},
      {'X', std::string(4095, 'x'), std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(EncodeFrame(c.code, c.text), c.bytes) << c.text.size();
}

TEST(ReadFrame, WholeFramesAndEveryWayOfFailing) {
  struct Case {
    const char* what;
    std::string input;
    ReadStatus status;
    std::size_t length;
    Frame frame;
  };
  // The length in the result stays 0 until both of its bytes have come: a lone 0x02 gives 0, while
  // 02 00 without a body gives 2. A length of 0 or above 4095 is refused by its value alone,
  // whether a body follows, as for 4096, or not, as for 65535.
  const Case cases[] = {
      {"exit code 0", Bytes({0x02, 0x00, 'R', '0'}), ReadStatus::kFrame, 2, {'R', "0"}},
      {"empty text", Bytes({0x01, 0x00, 'A'}), ReadStatus::kFrame, 1, {'A', ""}},
      {"zero bytes kept", Bytes({0x04, 0x00, 'E', 'a', 0, 'b'}), ReadStatus::kFrame, 4, {'E', std::string("a\0b", 3)}},
      {"largest", Bytes({0xFF, 0x0F, 'X'}) + std::string(4094, 'y'), ReadStatus::kFrame, 4095, {'X', std::string(4094, 'y')}},
      {"nothing", "", ReadStatus::kClosed, 0, {}},
      {"half a length", Bytes({0x02}), ReadStatus::kClosed, 0, {}},
      {"length only", Bytes({0x02, 0x00}), ReadStatus::kClosed, 2, {}},
      {"cut off", Bytes({0x05, 0x00, 'X', 'a', 'b'}), ReadStatus::kClosed, 5, {}},
      {"length 0", Bytes({0x00, 0x00, 'R'}), ReadStatus::kBadLength, 0, {}},
      {"length 4096", Bytes({0x00, 0x10}) + std::string(4096, 'z'), ReadStatus::kBadLength, 4096, {}},
      {"length 65535", Bytes({0xFF, 0xFF}), ReadStatus::kBadLength, 65535, {}},
  };
  for (const Case& c : cases) {
    MemoryByteSource source(c.input);
    Frame frame;
    std::string received;
    ReadResult result = ReadFrame(source, {}, frame, received);
    EXPECT_EQ(result.status, c.status) << c.what;
    EXPECT_EQ(result.length, c.length) << c.what;
    // A frame cut short hands over nothing, even when part of its body came, as with "Xab" of the
    // five bytes announced.
    if (result.status != ReadStatus::kFrame) {
      EXPECT_EQ(received, "") << c.what;
      continue;
    }
    EXPECT_EQ(frame, c.frame) << c.what;
    // The bytes received are the code and the text without the two length bytes, so "R0" for exit
    // code 0.
    EXPECT_EQ(received, c.input.substr(2)) << c.what;
  }
}

TEST(ReadFrame, FramesFollowEachOther) {
  // The texts are short, so EncodeFrame has a value each time. All three frames lie in one source:
  // reading a byte too many or too few would spoil the next one.
  const std::string input = *EncodeFrame('W', "/tmp") + *EncodeFrame('E', "A=1") + *EncodeFrame('X', "tex book");
  MemoryByteSource source(input);
  Frame frame;
  std::string received;
  for (const Frame& expected : {Frame{'W', "/tmp"}, Frame{'E', "A=1"}, Frame{'X', "tex book"}}) {
    ASSERT_EQ(ReadFrame(source, {}, frame, received).status, ReadStatus::kFrame);
    EXPECT_EQ(frame, expected);
  }
  // An end between two frames gives the same status as an end inside one.
  EXPECT_EQ(ReadFrame(source, {}, frame, received).status, ReadStatus::kClosed);
}

// Delivers some bytes, then fails every read with one errno value, and
// notes the timeouts it was given.
class FailingSource : public ByteSource {
 public:
  FailingSource(std::string bytes, int error) : bytes_(std::move(bytes)), error_(error) {}
  platform::IoResult readExactly(std::span<char> into, std::chrono::milliseconds timeout) override {
    // Noted before anything is delivered, so the read that fails is counted too.
    timeouts.push_back(timeout.count());
    std::size_t n = std::min(into.size(), bytes_.size());
    std::copy_n(bytes_.begin(), n, into.begin());
    // What was delivered is dropped, so the next read goes on behind it.
    bytes_.erase(0, n);
    // A read that is filled reports 0 even if it took the last byte; the error comes with the
    // first read that falls short.
    return {n, n == into.size() ? 0 : error_};
  }
  std::vector<long> timeouts;

 private:
  std::string bytes_;
  int error_;
};

TEST(ReadFrame, TimeoutsAndFailedReads) {
  struct Case {
    std::string bytes;
    int error;
    ReadStatus status;
    std::vector<long> timeouts;  // asked of the source, in order
  };
  // The wait for the first byte has its own limit, here forever, seen as -1; once a frame has
  // begun, each read gets 50 ms. The two length bytes are read singly and the body in one go: 03
  // 00 X passes two reads, and the third wants 3 bytes and gets 1.
  const Case cases[] = {
      {"", ETIMEDOUT, ReadStatus::kTimedOut, {-1}},
      {Bytes({0x03}), ETIMEDOUT, ReadStatus::kTimedOut, {-1, 50}},
      {Bytes({0x03, 0x00, 'X'}), ETIMEDOUT, ReadStatus::kTimedOut, {-1, 50, 50}},
      {Bytes({0x03, 0x00}), ECONNRESET, ReadStatus::kFailed, {-1, 50, 50}},
      {"", EIO, ReadStatus::kFailed, {-1}},
  };
  for (const Case& c : cases) {
    FailingSource source(c.bytes, c.error);
    Frame frame;
    std::string received;
    ReadResult result = ReadFrame(source, {platform::kWaitForever, std::chrono::milliseconds(50)}, frame, received);
    EXPECT_EQ(result.status, c.status) << c.bytes.size();
    // A timeout is told by the status alone: error stays 0 although the source gave ETIMEDOUT.
    EXPECT_EQ(result.error, c.status == ReadStatus::kFailed ? c.error : 0);
    EXPECT_EQ(source.timeouts, c.timeouts);
  }
}

}  // namespace
}  // namespace namedpipe
