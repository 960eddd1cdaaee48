#pragma once
// Finding the file of a program the way execvp does, so that what a check
// finds is what a run starts.

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A name without '/' is looked up in each directory of the search path in
// turn (an empty entry stands for the current directory); a name with '/'
// is taken as a path. Either way the file must exist, be a regular file and
// be executable by the user. A relative result is put after baseDirectory
// (empty: the current directory), so a result is always absolute.
// Nothing when no such program is found.
std::optional<std::string> FindProgramIn(std::string_view name, std::string_view searchPath,
                                         std::string_view baseDirectory);

// $PATH, or the system's default path when PATH is not set.
std::string ProgramSearchPath();

// FindProgramIn along ProgramSearchPath(), against the current directory.
std::optional<std::string> FindProgram(std::string_view name);

}  // namespace platform
