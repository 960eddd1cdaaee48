/*
 * Copies variables out of the process environment, one by name through getenv or all of them from
 * environ.
 */
#include "platform/environment.h"

#include <cstdlib>

extern char** environ;

namespace platform {

std::optional<std::string> EnvironmentVariable(std::string_view name) {
  // The explicit length 2 keeps the NUL in the set; getenv would stop there and look up "A" for
  // "A\0B".
  bool validName = !name.empty() && name.find_first_of(std::string_view("=\0", 2)) == std::string_view::npos;
  if (!validName) return std::nullopt;
  const char* value = std::getenv(std::string(name).c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

std::vector<std::string> CurrentEnvironment() {
  std::vector<std::string> entries;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) entries.emplace_back(*entry);
  return entries;
}

}  // namespace platform
