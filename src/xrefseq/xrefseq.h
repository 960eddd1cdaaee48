#pragma once
// The help-index sorter as a whole: command line in, exit code out.

#include <span>
#include <string>
#include <string_view>

namespace xrefseq {

inline constexpr int kExitSorted = 0;
inline constexpr int kExitFailed = 1;

// Runs the sorter on its arguments (without the program name): source,
// dest and the optional markup argument. What it has to say to the user
// (the usage text or a message) is appended to standardOutput, one line
// each ending with "\n"; why a file could not be written (the system's
// reason) to standardError. Returns the exit code.
int RunXRefSeq(std::span<const std::string_view> arguments, std::string& standardOutput,
               std::string& standardError);

}  // namespace xrefseq
