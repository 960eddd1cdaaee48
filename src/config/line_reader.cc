/*
 * Takes bytes straight from the stream's buffer, so it must mark end of file on the stream itself.
 */
#include "config/line_reader.h"

namespace config {

bool StreamLineReader::readLine(std::string& line) {
  line.clear();
  std::streambuf* buffer = in_.good() ? in_.rdbuf() : nullptr;
  if (buffer == nullptr) return false;
  bool anyByte = false;
  for (;;) {
    int c = buffer->sbumpc();
    if (c == std::char_traits<char>::eof()) {
      in_.setstate(std::ios::eofbit);
      break;
    }
    // Set for LF and CR too, so a blank line still counts as read.
    anyByte = true;
    if (c == '\n') break;
    if (c != '\r' && line.size() < maxLength_) line.push_back(static_cast<char>(c));
  }
  return anyByte;
}

}  // namespace config
