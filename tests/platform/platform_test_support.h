#pragma once
// Helpers of the platform tests: the shared scratch directory, file and
// environment helpers under their names here, and running a check without
// root's rights.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "support/environment_guard.h"
#include "support/scratch_directory.h"
#include "support/test_files.h"

namespace platform_test {

using test_support::DirectoryNames;
using test_support::FileModeBits;
using test_support::ScratchDirectory;
using ScopedEnvironment = test_support::EnvironmentGuard;

inline void WriteTestFile(const std::string& path, std::string_view content, unsigned mode = 0644) {
  test_support::WriteFile(path, content, mode);
}
inline std::string ReadTestFile(const std::string& path) { return test_support::ReadFile(path); }

// Runs check as an ordinary user: directly when this process is not root,
// otherwise in a child process that has given up root's rights (so that
// permissions are enforced). Returns what check returned.
bool RunWithoutRoot(const std::function<bool()>& check);

}  // namespace platform_test
