#pragma once
// Whole-file access for tests.

#include <cstddef>
#include <functional>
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

// Runs action with the files this process writes capped at limit bytes
// (SIGXFSZ ignored), so that a larger write fails half-way, as it would on
// a full disk. False, and action not run, when the cap cannot be set.
bool WithFileSizeLimit(std::size_t limit, const std::function<void()>& action);

}  // namespace test_support
