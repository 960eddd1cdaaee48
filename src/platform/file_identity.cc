#include "platform/file_identity.h"

#include <sys/stat.h>

#include <string>

namespace platform {

std::optional<FileIdentity> GetFileIdentity(std::string_view path) {
  struct stat status {};
  if (stat(std::string(path).c_str(), &status) != 0) return std::nullopt;
  constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;
  return FileIdentity{static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
                      static_cast<std::int64_t>(status.st_size),
                      static_cast<std::int64_t>(status.st_mtim.tv_sec) * kNanosecondsPerSecond +
                          status.st_mtim.tv_nsec};
}

}  // namespace platform
