#include "files/file_collection.h"

#include <algorithm>

#include "platform/file_info.h"
#include "platform/paths.h"

namespace files {

namespace {

constexpr std::string_view kEveryName = "*";
// Read-only, hidden, system and archive, with or without directories.
constexpr std::uint8_t kFilesOnly = platform::kAttrReadOnly | platform::kAttrHidden | platform::kAttrSystem |
                                    platform::kAttrArchive;
constexpr std::uint8_t kFilesAndDirectories = kFilesOnly | platform::kAttrDirectory;

bool IsDirectoryEntry(const platform::DirectoryEntry& entry) {
  return (entry.info.attributes & platform::kAttrDirectory) != 0;
}

}  // namespace

std::unique_ptr<FileCollection> ReadDirectory(std::string_view directory, std::vector<std::string>* dirs) {
  auto files = std::make_unique<FileCollection>();
  if (directory.empty()) return files;
  std::vector<platform::DirectoryEntry> entries =
      platform::SearchDirectory(directory, kEveryName, dirs ? kFilesAndDirectories : kFilesOnly);
  // Sorted first, so that every insertion lands at the end.
  std::sort(entries.begin(), entries.end(),
            [](const platform::DirectoryEntry& a, const platform::DirectoryEntry& b) { return a.name < b.name; });
  for (platform::DirectoryEntry& entry : entries) {
    if (!IsDirectoryEntry(entry)) {
      (void)files->insert(std::make_unique<FileRecord>(std::move(entry)));
      continue;
    }
    if (!dirs || entry.name.front() == '.') continue;
    if (platform::CanListDirectory(platform::JoinPath(directory, entry.name))) dirs->push_back(std::move(entry.name));
  }
  return files;
}

}  // namespace files
