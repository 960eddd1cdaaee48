#pragma once
// Sets an environment variable for the lifetime of the object and puts the
// old value (or its absence) back afterwards.

#include <string>

namespace test_support {

class EnvironmentGuard {
 public:
  // value nullptr unsets the variable.
  EnvironmentGuard(const char* name, const char* value);
  EnvironmentGuard(const char* name, const std::string& value) : EnvironmentGuard(name, value.c_str()) {}
  ~EnvironmentGuard();
  EnvironmentGuard(const EnvironmentGuard&) = delete;
  EnvironmentGuard& operator=(const EnvironmentGuard&) = delete;

 private:
  std::string name_;
  bool hadValue_ = false;
  std::string oldValue_;
};

}  // namespace test_support
