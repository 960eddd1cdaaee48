#pragma once
// Reads text lines from a standard stream (text held in memory) by the same
// rule as platform::ReadStreamLine reads files: bytes up to LF, CR dropped
// wherever it occurs, at most a given number of characters kept per line.

#include <cstddef>
#include <istream>
#include <string>

#include "platform/read_stream.h"

namespace config {

// One line at a time from a stream; the stream stays positioned just after
// the LF of the last line read, so a caller can go on reading binary data.
class StreamLineReader {
 public:
  explicit StreamLineReader(std::istream& in, std::size_t maxLength = platform::kMaxLineLength)
      : in_(in), maxLength_(maxLength) {}

  // The next line without CR and LF; a line longer than the limit is cut
  // there and the rest of it up to the LF is skipped. False (and line
  // empty) when not a single byte was left.
  bool readLine(std::string& line);

 private:
  std::istream& in_;
  std::size_t maxLength_;
};

}  // namespace config
