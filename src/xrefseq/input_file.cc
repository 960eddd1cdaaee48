/*
 * Opens the path, turns directories away, reserves room for a regular file of fitting size and
 * reads in chunks; the loop, not the reported size, enforces the limit.
 */
#include "xrefseq/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace xrefseq {

namespace {

constexpr std::size_t kReadChunk = 64 * 1024;

// Reads until the end of the file or one byte past the limit.
bool ReadAll(int descriptor, std::string& data) {
  char chunk[kReadChunk];
  while (data.size() <= kMaxInputBytes) {
    ssize_t count = read(descriptor, chunk, sizeof chunk);
    // A signal cut in before any byte came; trying again loses nothing.
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return false;
    if (count == 0) return true;
    data.append(chunk, static_cast<std::size_t>(count));
  }
  // More than the limit was read; a file of exactly kMaxInputBytes still returns true above, at
  // count 0.
  return false;
}

}  // namespace

bool ReadInputFile(const std::string& path, std::string& data) {
  data.clear();
  int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return false;
  struct stat status {};
  bool readable = fstat(descriptor, &status) == 0 && !S_ISDIR(status.st_mode);
  if (readable && S_ISREG(status.st_mode) && static_cast<std::size_t>(status.st_size) <= kMaxInputBytes)
    data.reserve(static_cast<std::size_t>(status.st_size));
  readable = readable && ReadAll(descriptor, data);
  close(descriptor);
  if (!readable) data.clear();
  return readable;
}

}  // namespace xrefseq
