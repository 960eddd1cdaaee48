#pragma once
// File paths: splitting into directory, name and extension, making a path
// absolute, and joining. The only separator is '/'; a backslash or a colon
// is an ordinary character of a name.

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// The longest file or directory name the system takes (PATH_MAX less the
// terminating zero). Every name the program holds may be this long; a
// longer one is refused with a message saying it is too long.
inline constexpr std::size_t kMaxPathLength = 4095;

// A path cut into its three parts; directory + name + extension gives the
// path back unchanged.
struct PathParts {
  std::string directory;  // everything up to and including the last '/'
  std::string name;       // the file name without its extension
  std::string extension;  // from the last '.' of the file name on, dot included
};

// "/home/a/b.tex" -> "/home/a/", "b", ".tex". A dot that begins the file
// name marks a hidden file and does not start an extension (".latexmkrc"
// has none), so a backup name made of name + ".BAK" keeps the whole name.
PathParts SplitPath(std::string_view path);

// The path made absolute against base (an absolute directory), with "."
// and ".." resolved lexically and repeated slashes folded. Letter case is
// kept and symbolic links are not followed. A trailing '/' of the input is
// kept; ".." above the root stays at the root; an empty path gives base.
std::string FullPath(std::string_view path, std::string_view base);
// The same against the process's current directory.
std::string FullPath(std::string_view path);

// directory + name with exactly one '/' between them. An absolute name or
// an empty directory gives the name alone.
std::string JoinPath(std::string_view directory, std::string_view name);

// True when the text can be handed to the system as a path: not empty and
// without a zero byte (which the system would take for the end).
bool IsUsablePath(std::string_view path);

}  // namespace platform
