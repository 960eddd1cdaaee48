#pragma once
// Reads text lines from a byte stream the way every line-based file of the
// shell is read: bytes up to LF, CR dropped wherever it occurs, at most 255
// characters kept per line.

#include <istream>
#include <string>

namespace config {

// One line at a time from a stream; the stream stays positioned just after
// the LF of the last line read, so a caller can go on reading binary data.
class StreamLineReader {
 public:
  static constexpr std::size_t kMaxLine = 255;

  explicit StreamLineReader(std::istream& in) : in_(in) {}

  // True when no byte is left to read (end of stream or a stream error).
  bool atEnd();
  // The next line without CR and LF; a line longer than kMaxLine is cut
  // there and the rest of it up to the LF is skipped. Empty at the end.
  std::string readLine();

 private:
  std::istream& in_;
};

}  // namespace config
