/*
 * setName keeps the given bytes beside the text the line made of them; name() compares that text
 * to detect an edit.
 */
#include "files/file_name_line.h"

namespace files {

FileNameLine::FileNameLine(const ui::Rect& bounds, int maxLen) : ui::InputLine(bounds, maxLen) {
  eventMask |= ui::evBroadcast;
}

void FileNameLine::setName(std::string_view name) {
  given_ = std::string(name);
  setText(given_);
  shown_ = text();
}

std::string FileNameLine::name() const {
  std::string current = text();
  return current == shown_ ? given_ : current;
}

}  // namespace files
