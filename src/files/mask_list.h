#pragma once
// Mask lists of the file dialog: masks separated by ",", such as
// "*.tex,*.sty". A name is listed when any mask matches it.

#include <string>
#include <string_view>
#include <vector>

namespace files {

// True when name satisfies one of the masks. Letters match without regard
// to case; "?" stands for exactly one character. A "*" at the end of a
// mask takes the rest of the name; any other "*" takes characters up to a
// "." of the name and fails when no "." follows, so "*.*" does not match a
// name without a dot, and "*.tex" matches "a.tex" and "my.thesis.tex" but
// not "a.tex.bak". An empty mask matches nothing.
bool MatchMaskList(std::string_view name, std::string_view masks);

// A mask list taken apart once, for matching many names as MatchMaskList
// does.
class MaskList {
 public:
  explicit MaskList(std::string_view masks);
  bool matches(std::string_view name) const;

 private:
  // Each mask in the form the wildcard match takes; masks that can match
  // nothing are left out.
  std::vector<std::string> masks_;
};

}  // namespace files
