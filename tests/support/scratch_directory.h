#pragma once
// A scratch directory for one test, removed with everything in it when the
// object goes, even where the test took rights away.

#include <string>
#include <string_view>
#include <vector>

namespace test_support {

class ScratchDirectory {
 public:
  // A fresh directory under the test's temporary directory; its name
  // begins with prefix.
  explicit ScratchDirectory(std::string_view prefix = "quillbox_test");
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  // The directory, without a trailing '/'.
  const std::string& path() const { return path_; }
  // path() + "/" + name.
  std::string file(std::string_view name) const;
  // The names in the directory, sorted, without "." and "..".
  std::vector<std::string> names() const;

 private:
  std::string path_;
};

// The names in a directory, sorted, without "." and "..".
std::vector<std::string> DirectoryNames(const std::string& directory);

}  // namespace test_support
