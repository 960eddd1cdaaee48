/*
 * Keeps the starting strings untouched beside a working copy that set edits and valueOf searches.
 * A view from valueOf points into the working copy, so a later set or reset can invalidate it.
 */
#include "vantord/run_environment.h"

#include <algorithm>

namespace vantord {

RunEnvironment::RunEnvironment(std::vector<std::string> startEnvironment)
    : start_(std::move(startEnvironment)), strings_(start_) {}

void RunEnvironment::set(std::string_view assignment) {
  std::size_t equals = assignment.find('=');
  if (equals == std::string_view::npos) return;
  // The key keeps its "=", so setting "PATH=x" cannot remove "PATHS=y".
  std::string_view key = assignment.substr(0, equals + 1);
  auto same = std::find_if(strings_.begin(), strings_.end(),
                           [key](const std::string& s) { return std::string_view(s).starts_with(key); });
  if (same != strings_.end()) strings_.erase(same);
  strings_.emplace_back(assignment);
}

std::optional<std::string_view> RunEnvironment::valueOf(std::string_view name) const {
  // The size test comes first because it makes the index valid.
  for (std::string_view s : strings_)
    if (s.size() > name.size() && s[name.size()] == '=' && s.starts_with(name)) return s.substr(name.size() + 1);
  return std::nullopt;
}

}  // namespace vantord
