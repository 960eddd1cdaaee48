/*
 * Reads files through a buffer that sits over a descriptor, and builds line and whole-file reading
 * on top of it. Throughout, the descriptor's own offset equals bufferStart_ + bufferLength_, while
 * the caller's position is bufferStart_ + bufferIndex_; refill, readDirect and seek each keep both
 * true. The state decides whether read goes on: once it is not kOk, reads deliver nothing until
 * seek or open resets it.
 */
#include "platform/read_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/paths.h"

namespace platform {

ReadStream::~ReadStream() { close(); }

// The assignment closes this object first, which is harmless because the member defaults already
// say no descriptor is held.
ReadStream::ReadStream(ReadStream&& other) noexcept { *this = std::move(other); }

// The unread buffer must travel with the descriptor, whose offset already lies past those bytes.
// The source is left not open, so its destructor closes nothing.
ReadStream& ReadStream::operator=(ReadStream&& other) noexcept {
  if (this == &other) return *this;
  close();
  descriptor_ = std::exchange(other.descriptor_, -1);
  state_ = std::exchange(other.state_, StreamState::kNotOpen);
  errorText_ = std::move(other.errorText_);
  size_ = other.size_;
  bufferStart_ = other.bufferStart_;
  bufferLength_ = other.bufferLength_;
  bufferIndex_ = other.bufferIndex_;
  buffer_ = other.buffer_;
  return *this;
}

Outcome ReadStream::open(std::string_view path) {
  close();
  std::string name(path);
  std::string what = "cannot open " + name;
  if (!IsUsablePath(path)) return Outcome::fromErrno(ENOENT, what);
  // Non-blocking only for the open itself: opening a pipe must not wait.
  int descriptor = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (descriptor < 0) return Outcome::fromErrno(errno, what);
  struct stat status {};
  // The errno value is kept in failure because the ::close below may overwrite errno before the
  // text is made.
  int failure = fstat(descriptor, &status) != 0 ? errno : 0;
  if (failure == 0 && S_ISDIR(status.st_mode)) failure = EISDIR;
  if (failure == 0 && !S_ISREG(status.st_mode)) {
    ::close(descriptor);
    return Outcome::failure(what + ": not a regular file");
  }
  if (failure != 0) {
    ::close(descriptor);
    return Outcome::fromErrno(failure, what);
  }
  // Clears O_NONBLOCK again; F_SETFL ignores the access mode.
  fcntl(descriptor, F_SETFL, O_RDONLY);
  descriptor_ = descriptor;
  state_ = StreamState::kOk;
  errorText_.clear();
  size_ = static_cast<std::int64_t>(status.st_size);
  bufferStart_ = 0;
  bufferLength_ = 0;
  bufferIndex_ = 0;
  return Outcome::success();
}

void ReadStream::close() {
  if (descriptor_ >= 0) ::close(descriptor_);
  descriptor_ = -1;
  state_ = StreamState::kNotOpen;
  bufferStart_ = 0;
  bufferLength_ = 0;
  bufferIndex_ = 0;
}

// One read of the system into memory: the number of bytes read, or 0 with
// the state telling the end of the stream or the error.
std::size_t ReadStream::readSome(std::uint8_t* into, std::size_t size) {
  ssize_t count;
  do {
    count = ::read(descriptor_, into, size);
  } while (count < 0 && errno == EINTR);
  if (count < 0) {
    state_ = StreamState::kReadError;
    errorText_ = ErrorText(errno);
    return 0;
  }
  if (count == 0) state_ = StreamState::kEndOfStream;
  return static_cast<std::size_t>(count);
}

// Called only with the buffer used up, so moving bufferStart_ past the old bytes and zeroing the
// index leaves position() unchanged.
bool ReadStream::refill() {
  bufferStart_ += static_cast<std::int64_t>(bufferLength_);
  bufferLength_ = 0;
  bufferIndex_ = 0;
  bufferLength_ = readSome(buffer_.data(), buffer_.size());
  return bufferLength_ > 0;
}

// Reads straight into the caller's memory, past the buffer: for large
// reads the buffer would only cost a copy and many small system calls.
bool ReadStream::readDirect(std::span<std::uint8_t> into, std::size_t& done) {
  bufferStart_ += static_cast<std::int64_t>(bufferLength_);
  bufferLength_ = 0;
  bufferIndex_ = 0;
  std::size_t count = readSome(into.data() + done, into.size() - done);
  bufferStart_ += static_cast<std::int64_t>(count);
  done += count;
  return count > 0;
}

std::size_t ReadStream::read(std::span<std::uint8_t> into) {
  std::size_t done = 0;
  while (done < into.size() && ok()) {
    // Bytes already buffered go out first. Asked for 3000 with 1000 buffered, the loop copies
    // 1000; the 2000 left are below kBufferSize, so refill runs, and a full buffer then keeps 48
    // bytes for the next read.
    if (bufferIndex_ == bufferLength_ && into.size() - done >= kBufferSize) {
      if (!readDirect(into, done)) break;
      continue;
    }
    if (bufferIndex_ == bufferLength_ && !refill()) break;
    std::size_t count = std::min(into.size() - done, bufferLength_ - bufferIndex_);
    std::memcpy(into.data() + done, buffer_.data() + bufferIndex_, count);
    bufferIndex_ += count;
    done += count;
  }
  return done;
}

bool ReadStream::readByte(char& byte) {
  std::uint8_t value = 0;
  if (read(std::span<std::uint8_t>(&value, 1)) != 1) return false;
  byte = static_cast<char>(value);
  return true;
}

bool ReadStream::seek(std::int64_t offset) {
  // An end of stream can be undone by seeking, a read error cannot.
  if (!isOpen() || state_ == StreamState::kReadError || offset < 0 || offset > size_) return false;
  std::int64_t bufferEnd = bufferStart_ + static_cast<std::int64_t>(bufferLength_);
  // The end of the buffer counts as inside: the descriptor already stands there, and the next read
  // simply refills. With bufferStart_ 2048 and 2048 bytes held, offsets 2048 to 4096 need no
  // lseek.
  if (offset >= bufferStart_ && offset <= bufferEnd) {
    bufferIndex_ = static_cast<std::size_t>(offset - bufferStart_);
  } else {
    if (lseek(descriptor_, static_cast<off_t>(offset), SEEK_SET) < 0) return false;
    bufferStart_ = offset;
    bufferLength_ = 0;
    bufferIndex_ = 0;
  }
  state_ = StreamState::kOk;
  return true;
}

// An empty line still returns true, since its LF counts as a byte. "a\r\nb" gives "a", then "b",
// then false.
bool ReadStreamLine(ReadStream& stream, std::string& line, std::size_t maxLength) {
  line.clear();
  bool anyByte = false;
  char byte = 0;
  while (stream.readByte(byte)) {
    anyByte = true;
    if (byte == '\n') break;
    if (byte != '\r' && line.size() < maxLength) line += byte;
  }
  return anyByte;
}

// A file of exactly 2048 bytes takes two rounds: the first leaves the state ok, the second gets 0
// bytes and ends the loop. After a read error, content keeps what was read before it.
Outcome ReadWholeFile(std::string_view path, std::string& content) {
  content.clear();
  ReadStream stream;
  if (Outcome opened = stream.open(path); !opened) return opened;
  std::array<std::uint8_t, ReadStream::kBufferSize> chunk{};
  while (stream.ok()) {
    std::size_t count = stream.read(chunk);
    content.append(reinterpret_cast<const char*>(chunk.data()), count);
  }
  if (stream.state() == StreamState::kReadError)
    return Outcome::failure("cannot read " + std::string(path) + ": " + stream.errorText());
  return Outcome::success();
}

// Makes one successful read at most, so fewer bytes than asked for does not mean the input has
// ended.
std::size_t ReadStandardInput(std::span<std::uint8_t> into) {
  if (into.empty()) return 0;
  ssize_t count;
  do {
    count = ::read(STDIN_FILENO, into.data(), into.size());
  } while (count < 0 && errno == EINTR);
  return count > 0 ? static_cast<std::size_t>(count) : 0;
}

}  // namespace platform
