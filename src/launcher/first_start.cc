/*
 * Finds the shipped files and copies the default configuration to the user's directory when none
 * is there. The directory that FindDataDirectory returns is meant as the source for
 * SeedConfiguration, which accepts an empty one as nothing to copy.
 */
#include "launcher/first_start.h"

#include <optional>

#include "platform/environment.h"
#include "platform/file_info.h"
#include "platform/paths.h"
#include "platform/read_stream.h"
#include "platform/safe_write.h"
#include "platform/user_directories.h"

namespace launcher {

namespace {

// Stops at one character, so the root directory "/" stays as it is.
std::string WithoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace

std::string FindDataDirectory(std::string_view executablePath) {
  std::optional<std::string> named = platform::EnvironmentVariable(kDataDirectoryVariable);
  // A variable that is empty or names no directory is passed over, and the search goes on.
  if (named && !named->empty() && platform::DirectoryExists(*named))
    return WithoutTrailingSlash(platform::FullPath(*named));
  if (executablePath.empty()) return {};
  std::string binDirectory = platform::SplitPath(executablePath).directory;
  // Where the build tree and an installation put the data, in this order.
  static constexpr const char* kCandidates[] = {"data", "../share/quillbox"};
  for (const char* candidate : kCandidates) {
    // Candidates are relative to the executable's directory: /usr/bin/quillbox tries
    // /usr/bin/data, then /usr/share/quillbox.
    std::string directory = platform::FullPath(candidate, binDirectory);
    if (platform::DirectoryExists(directory)) return WithoutTrailingSlash(directory);
  }
  return {};
}

platform::Outcome SeedConfiguration(std::string_view homeDir, std::string_view dataDirectory) {
  std::string target = platform::JoinPath(homeDir, kConfigFileName);
  // An existing configuration is left untouched.
  if (platform::FileExists(target) || dataDirectory.empty()) return platform::Outcome::success();
  std::string source = platform::JoinPath(dataDirectory, kConfigFileName);
  if (!platform::FileExists(source)) return platform::Outcome::success();
  std::string content;
  // Read first, so that an unreadable source does not leave a newly made directory behind.
  if (platform::Outcome read = platform::ReadWholeFile(source, content); !read) return read;
  if (platform::Outcome made = platform::MakeDirectories(homeDir, platform::kPrivateDirectoryMode); !made)
    return made;
  return platform::SafeWriteFile(target, content, platform::kPrivateFileMode);
}

}  // namespace launcher
