#pragma once
// The daemon's command line: any number of "-v" (verbose) and "-s" (switch
// windows), nothing else.

#include <optional>
#include <span>
#include <string_view>

namespace vantord {

struct Options {
  bool verbose = false;
  bool switchWindows = false;
};

// Written to the standard error output when the command line is wrong.
inline constexpr std::string_view kUsageText =
    "Usage: vantord [-s] [-v]\n"
    "\n"
    "  -s  Switch windows\n"
    "  -v  Verbose\n";

// The options of `arguments` (the program name left out); nothing when an
// argument is not an option.
std::optional<Options> ParseOptions(std::span<const char* const> arguments);

}  // namespace vantord
