#pragma once
// The input line of a file or directory name. Names on disk are bytes and
// need not be valid UTF-8, while an input line edits characters; the line
// remembers the name it was given, so that a name it shows but cannot
// edit faithfully still comes back byte for byte until the user changes it.

#include <string>
#include <string_view>

#include "platform/paths.h"
#include "ui/input_line.h"

namespace files {

// The longest name the dialogs' lines hold: any name the system takes.
constexpr int kNameLineLength = static_cast<int>(platform::kMaxPathLength);

class FileNameLine : public ui::InputLine {
 public:
  explicit FileNameLine(const ui::Rect& bounds, int maxLen = kNameLineLength);

  // Shows name and remembers it.
  void setName(std::string_view name);
  // The name given last while the text still shows it, otherwise the text.
  std::string name() const;

 private:
  std::string given_;
  std::string shown_;
};

// The change-directory dialog's line behaves the same.
using DirNameLine = FileNameLine;

}  // namespace files
