#include "logscan/source_search.h"

#include <utility>

#include "platform/file_info.h"
#include "platform/paths.h"

namespace logscan {

SourceSearch::SourceSearch(std::string_view searchPath, FileProbe probe) : probe_(std::move(probe)) {
  while (!searchPath.empty()) {
    std::size_t semicolon = searchPath.find(';');
    std::string_view directory = searchPath.substr(0, semicolon);
    if (!directory.empty()) directories_.emplace_back(directory);
    if (semicolon == std::string_view::npos) break;
    searchPath.remove_prefix(semicolon + 1);
  }
}

bool SourceSearch::exists(const std::string& path) const {
  if (!platform::IsUsablePath(path)) return false;
  return probe_ ? probe_(path) : platform::FileExists(path);
}

// TeX writes names relative to its own working directory, which is as a
// rule the directory of the log; the current directory of the reader may be
// another one, holding another file of the same name. So a relative name is
// looked for beside the log first, then as given, then along the search path.
std::optional<std::string> SourceSearch::find(std::string_view wanted) const {
  if (wanted.empty() || wanted.size() > kMaxSearchedName) return std::nullopt;
  std::string name(wanted);
  if (name.front() == '/') {
    if (exists(name)) return platform::FullPath(name);
    return std::nullopt;
  }
  if (!directories_.empty()) {
    std::string besideLog = platform::JoinPath(directories_.front(), name);
    if (exists(besideLog)) return platform::FullPath(besideLog);
  }
  if (exists(name)) return platform::FullPath(name);
  for (std::size_t i = 1; i < directories_.size(); ++i) {
    std::string candidate = platform::JoinPath(directories_[i], name);
    if (exists(candidate)) return platform::FullPath(candidate);
  }
  return std::nullopt;
}

}  // namespace logscan
