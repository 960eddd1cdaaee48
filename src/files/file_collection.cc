#include "files/file_collection.h"

#include <algorithm>

#include "platform/directory_search.h"
#include "platform/paths.h"

namespace files {

std::string FileRecordPath(const FileRecord& record) {
  return record.directory ? platform::JoinPath(*record.directory, record.name) : record.name;
}

std::unique_ptr<FileCollection> ReadDirectory(std::string_view directory, std::vector<std::string>* dirs) {
  auto files = std::make_unique<FileCollection>(std::string(directory));
  if (directory.empty()) return files;
  std::vector<platform::NamedEntry> entries = platform::ListDirectory(directory);
  files->records_.reserve(entries.size());
  const std::size_t firstDir = dirs ? dirs->size() : 0;
  for (platform::NamedEntry& entry : entries) {
    if (!entry.directory) {
      files->records_.push_back(FileRecord{std::move(entry.name), &files->directory_});
      continue;
    }
    // Hidden directories are shown (the configuration lives in one); one
    // that cannot be entered would lead nowhere.
    if (!dirs) continue;
    if (platform::CanEnterDirectory(platform::JoinPath(directory, entry.name))) dirs->push_back(std::move(entry.name));
  }
  // A directory holds each name once, so the order is strict.
  std::sort(files->records_.begin(), files->records_.end(),
            [](const FileRecord& a, const FileRecord& b) { return a.name < b.name; });
  if (dirs) std::sort(dirs->begin() + static_cast<std::ptrdiff_t>(firstDir), dirs->end());
  return files;
}

}  // namespace files
