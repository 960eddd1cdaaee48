#include "shell_test_support.h"

#include <unistd.h>

#include <cstdlib>

namespace shell::testing {

ScratchDir::ScratchDir() {
  oldCwd_ = std::filesystem::current_path();
  std::string tmpl = (std::filesystem::temp_directory_path() / "qbshell-XXXXXX").string();
  char* made = mkdtemp(tmpl.data());
  path_ = made ? made : tmpl;
  std::filesystem::current_path(path_);
}

ScratchDir::~ScratchDir() {
  std::error_code ec;
  std::filesystem::current_path(oldCwd_, ec);
  std::filesystem::remove_all(path_, ec);
}

void ScratchDir::write(const std::string& name, const std::string& content) const {
  std::filesystem::create_directories((path_ / name).parent_path());
  std::ofstream(path_ / name, std::ios::binary) << content;
}

std::string ConfigWith(const std::string& lines, const std::string& tempDir) {
  return "[Quillbox V2.7]\r\n[Directories]\r\nTempDir=" + tempDir + "\r\n" + lines;
}

}  // namespace shell::testing
