#pragma once
// Running a small query program (kpsewhich) and keeping what it writes:
// its standard output only, its input empty and its errors dropped, so
// that nothing reaches the terminal the shell draws on.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The standard output of the program named by arguments (the first word
// looked up along PATH), at most limit bytes of it (the rest is read and
// dropped). Nothing when it could not be started or did not end with 0.
std::optional<std::string> ReadProgramOutput(const std::vector<std::string>& arguments, std::size_t limit);

}  // namespace platform
