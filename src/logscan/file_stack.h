#pragma once
// The files a log has open while the scanner reads it: TeX writes "(" and
// a name when it opens a file and ")" when it closes it, and other
// parentheses stand in the text between. The stack holds each open file
// with a count of the plain parentheses opened inside it and not yet
// closed; its base counts those opened while no file is open.

#include <array>
#include <cstddef>
#include <string_view>

namespace logscan {

// Most files that are open at once; a deeper file takes the place of the
// innermost one.
inline constexpr int kMaxOpenFiles = 21;

class FileStack {
 public:
  // No file is open.
  bool empty() const { return depth_ == 0; }
  // No file and no plain parenthesis is open: what opens now is the job's
  // own file.
  bool atBase() const { return depth_ == 0 && stack_[0].plainParentheses == 0; }
  // The index into SourceFiles of the innermost file; 0 (the log) when
  // none is open.
  int innermostFile() const { return depth_ == 0 ? 0 : stack_[depth_].fileIndex; }
  // A file opens; at kMaxOpenFiles it replaces the innermost one, which
  // keeps its count.
  void open(int fileIndex);
  // A "(" that opens no file.
  void openPlain();
  // A ")": it closes a plain parenthesis of the innermost entry while
  // there is one, else the innermost file.
  void close();

 private:
  struct OpenFile {
    int fileIndex = 0;
    int plainParentheses = 0;
  };
  std::array<OpenFile, kMaxOpenFiles + 1> stack_{};  // stack_[0] is the base
  int depth_ = 0;
};

// A candidate worth longer and shorter tries looks like a path.
bool LooksLikePath(std::string_view name);

// Where a name ends in a line: the first blank or ")" from at on.
std::size_t FindNameEnd(std::string_view text, std::size_t at);

// Where a page number or an image glued to a name starts, or npos.
std::size_t FindGlue(std::string_view name);

}  // namespace logscan
