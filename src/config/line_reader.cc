#include "config/line_reader.h"

namespace config {

bool StreamLineReader::atEnd() {
  if (!in_.good()) return true;
  std::streambuf* buffer = in_.rdbuf();
  if (buffer == nullptr || buffer->sgetc() == std::char_traits<char>::eof()) {
    in_.setstate(std::ios::eofbit);
    return true;
  }
  return false;
}

std::string StreamLineReader::readLine() {
  std::string line;
  if (atEnd()) return line;
  std::streambuf* buffer = in_.rdbuf();
  for (;;) {
    int c = buffer->sbumpc();
    if (c == std::char_traits<char>::eof()) {
      in_.setstate(std::ios::eofbit);
      break;
    }
    if (c == '\n') break;
    if (c == '\r') continue;
    if (line.size() < kMaxLine) line.push_back(static_cast<char>(c));
  }
  return line;
}

}  // namespace config
