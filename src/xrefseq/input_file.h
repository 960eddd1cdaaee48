#pragma once
// Reading the help-index source into memory.

#include <cstddef>
#include <string>

namespace xrefseq {

// The most the sorter reads: far beyond any index source, but a bound, so
// that a name such as /dev/zero cannot make it eat all memory.
inline constexpr std::size_t kMaxInputBytes = 16 * 1024 * 1024;

// Reads the whole file at path, byte for byte, into data. Fails (false)
// when the file cannot be opened or read, is a directory, or holds more
// than kMaxInputBytes.
bool ReadInputFile(const std::string& path, std::string& data);

}  // namespace xrefseq
