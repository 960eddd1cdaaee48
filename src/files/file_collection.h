#pragma once
// The plain files of one directory, sorted by name, as the file dialog
// lists them.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace files {

// One plain file of a listed directory: its name as stored on disk. Its
// size and time are looked up only when the file is shown in detail (see
// FileInformationLine), so that listing a large directory examines nothing.
struct FileRecord {
  std::string name;
  const std::string* directory = nullptr;  // the collection's, ending in "/"
};

// The directory and name of record.
std::string FileRecordPath(const FileRecord& record);

// The records of a directory, owned, in byte-wise order of their names;
// no two share a name.
class FileCollection {
 public:
  using Iterator = std::vector<FileRecord>::const_iterator;

  explicit FileCollection(std::string directory) : directory_(std::move(directory)) {}
  FileCollection(const FileCollection&) = delete;
  FileCollection& operator=(const FileCollection&) = delete;

  const std::string& directory() const { return directory_; }
  int count() const { return static_cast<int>(records_.size()); }
  bool empty() const { return records_.empty(); }
  Iterator begin() const { return records_.begin(); }
  Iterator end() const { return records_.end(); }

 private:
  friend std::unique_ptr<FileCollection> ReadDirectory(std::string_view directory, std::vector<std::string>* dirs);

  std::string directory_;
  std::vector<FileRecord> records_;
};

// Some records of a collection (not owned), in the collection's order: the
// filtered list.
class FileSelection {
 public:
  void add(const FileRecord& record) { records_.push_back(&record); }
  int count() const { return static_cast<int>(records_.size()); }
  bool empty() const { return records_.empty(); }
  // Record i, or nullptr outside the selection.
  const FileRecord* at(int i) const { return i >= 0 && i < count() ? records_[i] : nullptr; }

 private:
  std::vector<const FileRecord*> records_;
};

// The plain files of directory (empty: none). With dirs, the directories
// whose names do not begin with "." and that this user may list and enter
// are appended to dirs, sorted. Entries that cannot be examined (a dangling
// link, a link loop) and a directory that cannot be read give nothing.
std::unique_ptr<FileCollection> ReadDirectory(std::string_view directory, std::vector<std::string>* dirs);

}  // namespace files
