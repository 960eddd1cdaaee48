/*
 * Makes a uniquely named directory and deletes it with its contents when the object goes. path_
 * links the two: it stays empty when creation failed, and the destructor then leaves everything
 * alone.
 */
#include "support/scratch_directory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <stdlib.h>

namespace test_support {

ScratchDirectory::ScratchDirectory(std::string_view prefix) {
  std::string pattern = ::testing::TempDir() + std::string(prefix) + ".XXXXXX";
  // mkdtemp writes the unique name over the X's in pattern, so path_ is taken from it only
  // afterwards.
  if (mkdtemp(pattern.data()) == nullptr) {
    ADD_FAILURE() << "cannot create a scratch directory";
    return;
  }
  path_ = pattern;
}

ScratchDirectory::~ScratchDirectory() {
  if (path_.empty()) return;
  std::error_code ignored;
  // Tests take rights away; give them back so that everything can go.
  for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
    // A directory is opened up before the iterator steps into it. Links are left out because chmod
    // would follow them, possibly to a target outside the tree.
    if (it->is_directory(ignored) && !it->is_symlink(ignored)) chmod(it->path().c_str(), 0700);
  }
  chmod(path_.c_str(), 0700);
  std::filesystem::remove_all(path_, ignored);
}

std::string ScratchDirectory::file(std::string_view name) const { return path_ + "/" + std::string(name); }

std::vector<std::string> ScratchDirectory::names() const { return DirectoryNames(path_); }

// A directory that cannot be opened gives an empty list.
std::vector<std::string> DirectoryNames(const std::string& directory) {
  std::vector<std::string> names;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(directory, ignored))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace test_support
