#pragma once
// Whole-file access for tests.

#include <string>
#include <string_view>

namespace test_support {

// Writes content as the whole file, then gives it mode.
void WriteFile(const std::string& path, std::string_view content, unsigned mode = 0644);
// The whole file; empty when it cannot be read.
std::string ReadFile(const std::string& path);
// Whether a file of that name exists (a link counts by what it names).
bool FileExists(const std::string& path);
// The permission bits of the file, 0 when it is not there.
unsigned FileModeBits(const std::string& path);

}  // namespace test_support
