#pragma once
// Finds the control words of a TeX text together with their first braced
// argument, the way the outline and the completion read a document:
// comments are skipped, a star and one optional [..] argument after the
// word are passed over, and an argument may span lines.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace editor {

// One control word with its argument. line is 1-based; argument is empty
// when no brace follows (for \input, a name after a blank counts as one).
struct TeXCommand {
  std::string_view name;  // without the backslash
  std::string argument;   // blanks and line ends folded to single blanks
  int line = 0;
};

// Calls visit for every control word of text whose name is wanted;
// wanted(name) is asked first so that unwanted words cost no argument.
void ForEachTeXCommand(std::string_view text, const std::function<bool(std::string_view)>& wanted,
                       const std::function<void(const TeXCommand&)>& visit);

// The comma-separated items of an argument (\cite{a,b}, \usepackage{x,y}),
// without blanks around them; empty items are left out.
std::vector<std::string> SplitArgumentList(std::string_view argument);

}  // namespace editor
