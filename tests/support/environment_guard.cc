/*
 * Saves a variable's state in the constructor and restores it in the destructor, so guards on one
 * name must end in reverse order.
 */
#include "support/environment_guard.h"

#include <stdlib.h>

namespace test_support {

EnvironmentGuard::EnvironmentGuard(const char* name, const char* value) : name_(name) {
  if (const char* old = getenv(name)) {
    hadValue_ = true;
    // Copied, since setenv below may overwrite what old points to.
    oldValue_ = old;
  }
  if (value == nullptr) {
    unsetenv(name);
  } else {
    setenv(name, value, 1);
  }
}

EnvironmentGuard::~EnvironmentGuard() {
  if (hadValue_) {
    setenv(name_.c_str(), oldValue_.c_str(), 1);
  } else {
    unsetenv(name_.c_str());
  }
}

}  // namespace test_support
