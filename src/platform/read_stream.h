#pragma once
// Reading files: a buffered read-only stream with a sticky error state, the
// text-line reader every file reader of the shell uses, and a whole-file read.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/outcome.h"

namespace platform {

// Why a stream stopped delivering bytes; anything but ok stays until the
// stream is repositioned (end of stream) or reopened.
enum class StreamState : std::uint8_t {
  kOk,
  kNotOpen,      // never opened, open failed, or closed
  kEndOfStream,  // a read asked for bytes beyond the end
  kReadError,    // the system refused a read
};

// A file opened read-only through a 2048-byte buffer. Only regular files
// are opened, so a name that turns out to be a pipe or a device cannot
// block or flood the reader.
class ReadStream {
 public:
  static constexpr std::size_t kBufferSize = 2048;

  ReadStream() = default;
  ~ReadStream();
  ReadStream(const ReadStream&) = delete;
  ReadStream& operator=(const ReadStream&) = delete;
  ReadStream(ReadStream&& other) noexcept;
  ReadStream& operator=(ReadStream&& other) noexcept;

  Outcome open(std::string_view path);
  void close();
  bool isOpen() const { return descriptor_ >= 0; }

  // Reads up to into.size() bytes and returns how many were read. Fewer
  // than asked means the stream ended (state endOfStream) or failed;
  // reading exactly up to the end leaves the state ok. Large reads go
  // past the buffer.
  std::size_t read(std::span<std::uint8_t> into);
  // One byte; false (and the state set) when there is none.
  bool readByte(char& byte);

  // The size when the file was opened.
  std::int64_t size() const { return size_; }
  std::int64_t position() const { return bufferStart_ + static_cast<std::int64_t>(bufferIndex_); }
  // Moves to an offset within 0 ... size(); ends an end-of-stream state.
  bool seek(std::int64_t offset);

  StreamState state() const { return state_; }
  bool ok() const { return state_ == StreamState::kOk; }
  // The system's text for a read error or a failed open; empty otherwise.
  const std::string& errorText() const { return errorText_; }

 private:
  std::size_t readSome(std::uint8_t* into, std::size_t size);
  bool refill();
  bool readDirect(std::span<std::uint8_t> into, std::size_t& done);

  int descriptor_ = -1;
  StreamState state_ = StreamState::kNotOpen;
  std::string errorText_;
  std::int64_t size_ = 0;
  std::int64_t bufferStart_ = 0;  // file offset of buffer_[0]
  std::size_t bufferLength_ = 0;
  std::size_t bufferIndex_ = 0;
  std::array<std::uint8_t, kBufferSize> buffer_{};
};

// The longest text line the readers keep.
inline constexpr std::size_t kMaxLineLength = 255;

// Reads one text line: bytes up to the next LF, which is consumed and not
// stored; CR bytes are dropped wherever they stand. A line longer than
// maxLength keeps its first maxLength characters and the rest, up to the
// LF, is skipped, so the next call starts at the next line.
// A last line without LF ends at the end of the stream, which leaves the
// stream in its end-of-stream state; from then on lines are empty.
// Returns false when not a single byte was left to read (line is empty),
// so `while (ReadStreamLine(s, line))` visits every line of a file once.
bool ReadStreamLine(ReadStream& stream, std::string& line, std::size_t maxLength = kMaxLineLength);

// The whole content of a regular file.
Outcome ReadWholeFile(std::string_view path, std::string& content);

// Up to into.size() bytes of the process's standard input, waiting for
// them as a read does; 0 at its end or when it cannot be read.
std::size_t ReadStandardInput(std::span<std::uint8_t> into);

}  // namespace platform
