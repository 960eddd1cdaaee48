#pragma once
// The help compiler: help sources in, the binary help file out.

#include <cstdint>
#include <span>
#include <vector>

#include "tools/helpc/help_source.h"

namespace helpc {

// Topics without a number of their own get the lowest free number from
// here up, in source order.
inline constexpr unsigned kFirstAutomaticNumber = 1001;

struct CompileResult {
  std::vector<std::uint8_t> bytes;  // empty when there were errors
  std::vector<SourceError> errors;
  int topics = 0;
};

// Compiles the sources together: topic names and numbers are shared by all
// of them, and every reference must name a topic of one of them.
CompileResult CompileHelp(std::span<const SourceFile> sources);

}  // namespace helpc
