/*
 * Packs a code and its text into a length-prefixed frame and reads such frames back from a
 * ByteSource. ReadFrame fetches the two length bytes, then the body, and passes each outcome
 * through Shortfall, which ends the call at the first incomplete read. The caller's frame changes
 * only once the whole body has arrived.
 */
#include "pipe/frame.h"

#include <algorithm>
#include <cerrno>

namespace namedpipe {

namespace {

// Turns the outcome of one read into a reader status; nullopt when the
// read delivered everything it was asked for.
std::optional<ReadResult> Shortfall(const platform::IoResult& io, std::size_t wanted, std::size_t length) {
  // The count decides first; a short read without an error means the stream ended.
  if (io.bytes == wanted) return std::nullopt;
  if (io.error == ETIMEDOUT) return ReadResult{ReadStatus::kTimedOut, 0, length};
  if (io.error != 0) return ReadResult{ReadStatus::kFailed, io.error, length};
  return ReadResult{ReadStatus::kClosed, 0, length};
}

}  // namespace

std::optional<std::string> EncodeFrame(char code, std::string_view text) {
  if (text.size() > kMaxTextLength) return std::nullopt;
  // The length counts the code too: the text "abc" gives 4, sent as bytes 4 and 0.
  const std::size_t length = text.size() + 1;
  std::string bytes;
  bytes.reserve(length + 2);
  bytes.push_back(static_cast<char>(length & 0xFF));
  bytes.push_back(static_cast<char>(length >> 8));
  bytes.push_back(code);
  bytes.append(text);
  return bytes;
}

platform::IoResult MemoryByteSource::readExactly(std::span<char> into, std::chrono::milliseconds) {
  const std::size_t count = std::min(into.size(), bytes_.size());
  std::copy_n(bytes_.begin(), count, into.begin());
  bytes_ = bytes_.subspan(count);
  return {count, 0};
}

ReadResult ReadFrame(ByteSource& source, const FrameTimeouts& timeouts, Frame& frame,
                     std::string& received) {
  received.clear();
  char header[2];
  // Read alone, since only the first byte may wait for timeouts.firstByte.
  if (auto stop = Shortfall(source.readExactly(std::span(header, 1), timeouts.firstByte), 1, 0)) return *stop;
  if (auto stop = Shortfall(source.readExactly(std::span(header + 1, 1), timeouts.rest), 1, 0)) return *stop;
  // Without the unsigned casts, bytes from 0x80 up could turn negative. Bytes 0x2C and 0x01 give
  // 44 + 256 = 300.
  const std::size_t length =
      static_cast<unsigned char>(header[0]) | static_cast<std::size_t>(static_cast<unsigned char>(header[1])) << 8;
  if (length == 0 || length > kMaxFrameLength) return ReadResult{ReadStatus::kBadLength, 0, length};

  received.resize(length);
  if (auto stop = Shortfall(source.readExactly(received, timeouts.rest), length, length)) {
    received.clear();
    return *stop;
  }
  frame.code = received[0];
  // A frame of length 1 holds just the code and yields an empty text.
  frame.text.assign(received, 1);
  return ReadResult{ReadStatus::kFrame, 0, length};
}

}  // namespace namedpipe
