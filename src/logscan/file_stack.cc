/*
 * Attributes log text to a file by counting parentheses per stack entry, and supplies the
 * character tests that delimit names.
 */
#include "logscan/file_stack.h"

#include <algorithm>
#include <climits>

#include "logscan/line_traits.h"

namespace logscan {

void FileStack::open(int fileIndex) {
  if (depth_ == kMaxOpenFiles) {
    // Index 21 is the array's last, so depth_ stays put and one later file-closing ")" drops both
    // files.
    stack_[depth_].fileIndex = fileIndex;
    return;
  }
  stack_[++depth_] = OpenFile{fileIndex, 0};
}

void FileStack::openPlain() {
  int& count = stack_[depth_].plainParentheses;
  // Stops at INT_MAX, since signed overflow is undefined.
  if (count < INT_MAX) ++count;
}

void FileStack::close() {
  OpenFile& innermost = stack_[depth_];
  if (innermost.plainParentheses > 0) {
    --innermost.plainParentheses;
    return;
  }
  // An unmatched ")" at the base is ignored, keeping depth_ a valid index.
  if (depth_ > 0) --depth_;
}

bool LooksLikePath(std::string_view name) {
  return std::any_of(name.begin(), name.end(), [](char c) { return c == '/' || c == '.'; });
}

std::size_t FindNameEnd(std::string_view text, std::size_t at) { return FindEither(text, at, ' ', ')'); }

std::size_t FindGlue(std::string_view name) {
  for (std::size_t at = 0; at < name.size(); ++at)
    if (name[at] == '[' || name[at] == '{' || name[at] == '<') return at;
  return std::string_view::npos;
}

}  // namespace logscan
