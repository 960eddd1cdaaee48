#pragma once
// Finding the file behind a name that TeX wrote into its log: relative
// names are looked for in the log's directory, as given, and in the
// directories of a search path; the answer is the file's full path.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace logscan {

// Tells whether a file (not a directory) exists. Scans go through one so
// that tests can stand in for the file system.
using FileProbe = std::function<bool(const std::string& path)>;

class SourceSearch {
 public:
  // searchPath: directories separated by ';', the log's directory first.
  // An empty probe asks the file system.
  SourceSearch(std::string_view searchPath, FileProbe probe);

  // The full path of the file name stands for, or nothing.
  std::optional<std::string> find(std::string_view name) const;

 private:
  bool exists(const std::string& path) const;

  std::vector<std::string> directories_;
  FileProbe probe_;
};

// Longest name that is looked up; the system's limit on a path.
inline constexpr std::size_t kMaxSearchedName = 4096;

}  // namespace logscan
