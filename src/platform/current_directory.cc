/*
 * Wraps getcwd and chdir, reporting failure as an empty string or an Outcome.
 */
#include "platform/current_directory.h"

#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/paths.h"

namespace platform {

std::string CurrentDirectory() {
  std::vector<char> buffer(4096);
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    // Only ERANGE means the buffer was too short, so it doubles from 4096 to 8192 and onward;
    // other errors end the loop.
    if (errno != ERANGE) return std::string();
    buffer.resize(buffer.size() * 2);
  }
  return std::string(buffer.data());
}

Outcome ChangeDirectory(std::string_view path) {
  std::string target(path);
  if (!IsUsablePath(path)) return Outcome::fromErrno(ENOENT, "cannot change to " + target);
  if (chdir(target.c_str()) != 0) return Outcome::fromErrno(errno, "cannot change to " + target);
  return Outcome::success();
}

}  // namespace platform
