#pragma once
// A scratch directory for shell tests, with HOME-like places inside it.

#include <filesystem>
#include <fstream>
#include <string>

namespace shell::testing {

class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  const std::filesystem::path& path() const { return path_; }
  std::string file(const std::string& name) const { return (path_ / name).string(); }
  void write(const std::string& name, const std::string& content) const;

 private:
  std::filesystem::path path_;
  std::filesystem::path oldCwd_;
};

// A minimal configuration text: header, a temp dir and the given lines.
std::string ConfigWith(const std::string& lines, const std::string& tempDir);

}  // namespace shell::testing
