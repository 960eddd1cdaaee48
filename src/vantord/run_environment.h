#pragma once
// The environment handed to the next program the daemon starts: the
// daemon's own environment, edited by the client's NAME=value requests,
// and back to the daemon's own after every run.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantord {

class RunEnvironment {
 public:
  explicit RunEnvironment(std::vector<std::string> startEnvironment);

  // Takes a NAME=value string: a string that begins with the same text up
  // to and including the first "=" (letter case counts) is removed, and
  // the new one is added at the end. A text without "=" changes nothing.
  void set(std::string_view assignment);
  // Returns to the starting environment.
  void reset() { strings_ = start_; }

  const std::vector<std::string>& strings() const { return strings_; }
  // The value of NAME in the current environment, or nothing.
  std::optional<std::string_view> valueOf(std::string_view name) const;

 private:
  std::vector<std::string> start_;
  std::vector<std::string> strings_;
};

}  // namespace vantord
