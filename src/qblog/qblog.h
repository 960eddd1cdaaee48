#pragma once
// qblog: the log scanner as a command-line program, for other editors and
// scripts. Prints each error and warning of TeX logs as FILE:LINE: TEXT.

#include <span>
#include <string>
#include <string_view>

namespace qblog {

inline constexpr int kExitNoErrors = 0;  // warnings at most
inline constexpr int kExitErrors = 1;    // some log holds an error
inline constexpr int kExitTrouble = 2;   // a log could not be read, or bad usage

// Runs qblog on its arguments (without the program name). What it prints
// goes to standardOutput, complaints to standardError, each line ending
// with "\n". Returns the exit code.
int RunQbLog(std::span<const std::string_view> arguments, std::string& standardOutput,
             std::string& standardError);

}  // namespace qblog
