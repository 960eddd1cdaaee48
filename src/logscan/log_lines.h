#pragma once
// The lines of a TeX log as the scanner reads them: numbered, with carriage
// returns dropped, with a look at the lines that follow (TeX breaks long
// output lines, so a file name or a message may go on in the next line),
// and with the part of a line that an earlier line took for its own.

#include <algorithm>
#include <cstddef>
#include <deque>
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
  // The line's bytes without CR and LF, cut at kMaxKeptLineLength.
  std::string text;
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
  std::string_view rest() const { return std::string_view(text).substr(std::min(taken, text.size())); }
};

// The longest part of a line that is kept; the rest of a longer line is
// skipped (its length still counts).
inline constexpr std::size_t kMaxKeptLineLength = 64 * 1024;

// Reads a log line by line with a look ahead.
class LogLines {
 public:
  explicit LogLines(LogBytes& bytes);

  // Makes the next line the current one; false at the end of the log.
  bool next();
  // The current line (valid after next() returned true).
  const LogLine& current() const { return *window_.front(); }
  // The line `ahead` lines after the current one (1: the next), read now
  // when it has not been; nullptr beyond the end of the log.
  LogLine* peek(std::size_t ahead);

 private:
  bool readLine(LogLine& line);
  bool fill();

  LogBytes& bytes_;
  std::vector<char> buffer_;
  std::size_t bufferStart_ = 0;
  std::size_t bufferEnd_ = 0;
  bool ended_ = false;
  int nextNumber_ = 0;
  // The current line first, then the lines read ahead.
  std::deque<std::unique_ptr<LogLine>> window_;
  // Lines no longer needed, kept so that their storage is used again.
  std::vector<std::unique_ptr<LogLine>> spare_;
  bool started_ = false;
};

}  // namespace logscan
