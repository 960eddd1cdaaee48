#pragma once
// The lines of a TeX log as the scanner reads them: numbered, with carriage
// returns dropped, with a look at the lines that follow (TeX breaks long
// output lines, so a file name or a message may go on in the next line),
// and with the part of a line that an earlier line took for its own.
//
// Logs are large and most of their lines say nothing to the scanner, so the
// lines are not copied: they are views into a large buffer.

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/read_stream.h"

namespace logscan {

// Where the bytes of a log come from.
class LogBytes {
 public:
  virtual ~LogBytes() = default;
  // Up to into.size() bytes; 0 at the end (or on a read error).
  virtual std::size_t read(std::span<char> into) = 0;
};

// The bytes of an open read stream.
class StreamLogBytes : public LogBytes {
 public:
  explicit StreamLogBytes(platform::ReadStream& stream) : stream_(stream) {}
  std::size_t read(std::span<char> into) override;

 private:
  platform::ReadStream& stream_;
};

// The bytes of the process's standard input.
class StandardInputLogBytes : public LogBytes {
 public:
  std::size_t read(std::span<char> into) override;
};

// The bytes of a text in memory (tests, fuzzing).
class TextLogBytes : public LogBytes {
 public:
  explicit TextLogBytes(std::string_view text) : text_(text) {}
  std::size_t read(std::span<char> into) override;

 private:
  std::string_view text_;
};

// One line of the log.
struct LogLine {
  // The line's position in the file counted from 0 (the first line is 0).
  int number = 0;
  // The line's bytes without CR and LF, cut at kMaxKeptLineLength. The view
  // stays good until LogLines::next() is called again.
  std::string_view text;
  // How many bytes the line had in the file (CRs left out, nothing cut):
  // TeX breaks its output lines at a fixed number of bytes, so this tells
  // whether the line goes on in the next one.
  std::size_t length = 0;
  // Bytes at the start of text that the line before took (a file name or
  // a message that TeX broke across the lines).
  std::size_t taken = 0;
  // The whole line belongs to the line before (a message that went on
  // here); the scanner passes it by.
  bool consumed = false;

  // What is left of the line to examine.
  std::string_view rest() const { return text.substr(std::min(taken, text.size())); }
};

// The longest part of a line that is kept; the rest of a longer line is
// skipped (its length still counts).
inline constexpr std::size_t kMaxKeptLineLength = 64 * 1024;
// How many lines ahead of the current one can be looked at.
inline constexpr std::size_t kMaxLookahead = 1023;
// Every line's text is followed by at least this many readable bytes (of
// no meaning), so that a line may be read in blocks of 16 bytes and a
// little beyond.
inline constexpr std::size_t kLinePadding = 32;

// Reads a log line by line with a look ahead.
class LogLines {
 public:
  explicit LogLines(LogBytes& bytes);

  // Makes the next line the current one; false at the end of the log.
  // (Every line passes here, and many have been read ahead: those are
  // taken in line.)
  bool next() {
    if (!started_ || count_ < 2 || !retired_.empty()) return nextRead();
    first_ = (first_ + 1) & kMaxLookahead;
    --count_;
    return true;
  }
  // The current line (valid after next() returned true).
  const LogLine& current() const { return ring_[first_]; }
  // The line `ahead` lines after the current one (1: the next), read now
  // when it has not been; nullptr beyond the end of the log or beyond
  // kMaxLookahead. The line stays where it is until it has been current.
  LogLine* peek(std::size_t ahead) {
    if (ahead < count_) return &ring_[(first_ + ahead) & kMaxLookahead];
    return peekRead(ahead);
  }

 private:
  struct Buffer {
    std::unique_ptr<char[]> bytes;
    std::size_t capacity = 0;
  };

  bool nextRead();
  LogLine* peekRead(std::size_t ahead);
  bool readLine(LogLine& line);
  bool readLineInPieces(LogLine& line);
  bool fill(std::size_t& lineStart);
  void dropCarriageReturns(LogLine& line, std::size_t start);

  LogBytes& bytes_;
  // The buffer holds the window's lines from its start up to end_; a full
  // buffer is replaced by a fresh one, and the old one is kept until the
  // next call of next(), so that views taken from it stay good.
  Buffer buffer_;
  std::size_t end_ = 0;
  std::size_t scan_ = 0;  // where the next line starts
  std::vector<Buffer> retired_;
  Buffer spare_;  // a retired buffer kept for the next replacement
  bool ended_ = false;
  bool seenCarriageReturn_ = false;
  int nextNumber_ = 0;
  // The current line and the lines read ahead: count_ lines from first_ on.
  std::array<LogLine, kMaxLookahead + 1> ring_{};
  std::size_t first_ = 0;
  std::size_t count_ = 0;
  bool started_ = false;
};

}  // namespace logscan
