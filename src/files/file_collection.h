#pragma once
// The plain files of one directory, sorted by name, as the file dialog
// lists them.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/directory_search.h"
#include "ui/collection.h"

namespace files {

// One directory entry: its name as stored on disk, attributes, size and
// modification time.
using FileRecord = platform::DirectoryEntry;

inline std::string_view FileRecordName(const FileRecord& record) { return record.name; }

// The records of a directory, owned, in byte-wise order of their names;
// no two share a name.
class FileCollection : public ui::SortedCollection<FileRecord, std::string_view> {
 public:
  FileCollection() : ui::SortedCollection<FileRecord, std::string_view>(FileRecordName) {}
};

// The same order over records another collection owns: the filtered list.
class FileSelection : public ui::SortedPointerCollection<FileRecord, std::string_view> {
 public:
  FileSelection() : ui::SortedPointerCollection<FileRecord, std::string_view>(FileRecordName) {}
};

// The plain files of directory (empty: none). With dirs, the directories
// whose names do not begin with "." and that this user may list and enter
// are appended to dirs. Entries that cannot be examined (a dangling link, a link
// loop) and a directory that cannot be read give nothing.
std::unique_ptr<FileCollection> ReadDirectory(std::string_view directory, std::vector<std::string>* dirs);

}  // namespace files
