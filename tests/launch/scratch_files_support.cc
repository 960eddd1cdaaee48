#include "launch/scratch_files.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>

namespace launch::testing {

namespace fs = std::filesystem;

ScratchFiles::ScratchFiles() {
  std::string pattern = (fs::temp_directory_path() / "qb-dialogs-XXXXXX").string();
  if (mkdtemp(pattern.data())) path_ = pattern;
}

ScratchFiles::~ScratchFiles() {
  std::error_code ignored;
  if (!path_.empty()) fs::remove_all(path_, ignored);
}

std::string ScratchFiles::write(std::string_view name, unsigned mode) const {
  std::string p = file(name);
  std::ofstream(p) << "#!/bin/sh\n";
  fs::permissions(p, static_cast<fs::perms>(mode));
  return p;
}

std::string ScratchFiles::directory(std::string_view name) const {
  std::string p = file(name);
  fs::create_directories(p);
  return p;
}

ScopedVariable::ScopedVariable(const char* name, const std::string& value) : name_(name) {
  if (const char* old = getenv(name)) old_ = old;
  setenv(name, value.c_str(), 1);
}

ScopedVariable::~ScopedVariable() {
  if (old_)
    setenv(name_.c_str(), old_->c_str(), 1);
  else
    unsetenv(name_.c_str());
}

}  // namespace launch::testing
