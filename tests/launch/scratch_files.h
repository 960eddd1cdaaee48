#pragma once
// Files for the dialog tests: a scratch directory with programs and
// directories in it, and environment variables set for one test.

#include <optional>
#include <string>
#include <string_view>

namespace launch::testing {

// A fresh directory, removed with everything in it when the object goes.
class ScratchFiles {
 public:
  ScratchFiles();
  ~ScratchFiles();
  ScratchFiles(const ScratchFiles&) = delete;
  ScratchFiles& operator=(const ScratchFiles&) = delete;

  // The directory, without a trailing '/'.
  const std::string& path() const { return path_; }
  std::string file(std::string_view name) const { return path_ + "/" + std::string(name); }
  // Creates a file with these permission bits (0755: a program).
  std::string write(std::string_view name, unsigned mode = 0644) const;
  std::string directory(std::string_view name) const;

 private:
  std::string path_;
};

// Sets a variable while the object lives; then the old value comes back.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const std::string& value);
  ~ScopedVariable();
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

}  // namespace launch::testing
