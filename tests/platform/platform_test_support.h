#pragma once
// Helpers of the platform tests: a scratch directory that cleans up after
// itself, small file helpers, and running a check without root's rights.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform_test {

// A fresh directory under the test's temporary directory, removed with
// everything in it when the object goes.
class ScratchDirectory {
 public:
  ScratchDirectory();
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  // The directory, without a trailing '/'.
  const std::string& path() const { return path_; }
  // path() + "/" + name.
  std::string file(std::string_view name) const;

 private:
  std::string path_;
};

void WriteTestFile(const std::string& path, std::string_view content, unsigned mode = 0644);
std::string ReadTestFile(const std::string& path);
unsigned FileModeBits(const std::string& path);
// The names in a directory, sorted, without "." and "..".
std::vector<std::string> DirectoryNames(const std::string& directory);

// Runs check as an ordinary user: directly when this process is not root,
// otherwise in a child process that has given up root's rights (so that
// permissions are enforced). Returns what check returned.
bool RunWithoutRoot(const std::function<bool()>& check);

// Sets an environment variable for the lifetime of the object and puts the
// old value (or its absence) back afterwards.
class ScopedEnvironment {
 public:
  // value nullptr unsets the variable.
  ScopedEnvironment(const char* name, const char* value);
  ~ScopedEnvironment();
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  std::string name_;
  bool hadValue_ = false;
  std::string oldValue_;
};

}  // namespace platform_test
