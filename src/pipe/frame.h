#pragma once
// The frames of the named pipe between the shell or vantorquit and the
// daemon vantord: a 16-bit little-endian length N, then N bytes made of a
// code letter and its text. The same format runs in both directions.

#include <chrono>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/local_socket.h"

namespace namedpipe {

// The most bytes a frame may hold after its length (a receive buffer of
// 4096 bytes keeps one byte for the terminating zero).
inline constexpr std::size_t kMaxFrameLength = 4095;
inline constexpr std::size_t kMaxTextLength = kMaxFrameLength - 1;

// The code letters of the messages.
inline constexpr char kWorkDirectory = 'W';  // client: directory of the next runs
inline constexpr char kEnvironment = 'E';    // client: NAME=value for the next run
inline constexpr char kExecute = 'X';        // client: run a program directly
inline constexpr char kCommand = 'C';        // client: run a command line through the interpreter
inline constexpr char kQuit = 'Q';           // client: end the daemon
inline constexpr char kAcknowledge = 'A';    // either side: done / quit acknowledged
inline constexpr char kResult = 'R';         // daemon: the exit code of a run

// One message: its code letter and its text.
struct Frame {
  char code = 0;
  std::string text;
  friend bool operator==(const Frame&, const Frame&) = default;
};

// The bytes of a frame on the wire; nothing when the text is longer than
// a frame can carry.
std::optional<std::string> EncodeFrame(char code, std::string_view text);

// Where a frame reader takes its bytes from.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Reads until `into` is full, the stream ends, a read fails or the time
  // runs out (platform::IoResult tells which).
  virtual platform::IoResult readExactly(std::span<char> into, std::chrono::milliseconds timeout) = 0;
};

// Bytes held in memory, handed out in order; the stream ends after them.
class MemoryByteSource : public ByteSource {
 public:
  explicit MemoryByteSource(std::span<const char> bytes) : bytes_(bytes) {}
  platform::IoResult readExactly(std::span<char> into, std::chrono::milliseconds timeout) override;

 private:
  std::span<const char> bytes_;
};

// The bytes arriving on a connected socket.
class SocketByteSource : public ByteSource {
 public:
  explicit SocketByteSource(const platform::LocalSocket& socket) : socket_(socket) {}
  platform::IoResult readExactly(std::span<char> into, std::chrono::milliseconds timeout) override {
    return socket_.readExactly(into, timeout);
  }

 private:
  const platform::LocalSocket& socket_;
};

// How long a reader waits: for the first byte of a frame (a client may
// rightly stay quiet between requests), and for the rest of it once it
// has begun (a frame is written in one piece, so a pause inside one means
// a peer that hangs).
struct FrameTimeouts {
  std::chrono::milliseconds firstByte = platform::kWaitForever;
  std::chrono::milliseconds rest = platform::kWaitForever;
};

enum class ReadStatus {
  kFrame,      // a whole frame was read
  kClosed,     // the stream ended before a whole frame (also in the middle of one)
  kBadLength,  // the length was 0 or above kMaxFrameLength; nothing after it was read
  kTimedOut,   // time ran out
  kFailed,     // a read failed; `error` holds its errno value
};

struct ReadResult {
  ReadStatus status = ReadStatus::kClosed;
  int error = 0;
  std::size_t length = 0;  // the length field, once it was read
};

// Reads one frame into `frame`. The bytes after the length stay in
// `received` as they came (code first), for tracing.
ReadResult ReadFrame(ByteSource& source, const FrameTimeouts& timeouts, Frame& frame,
                     std::string& received);

}  // namespace namedpipe
