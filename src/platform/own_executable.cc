#include "platform/own_executable.h"

#include <unistd.h>

#include <vector>

namespace platform {

std::string OwnExecutablePath() {
  // The link names the file that was executed, whatever argv[0] says.
  std::vector<char> buffer(4096);
  for (;;) {
    ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length < 0) return {};
    if (static_cast<std::size_t>(length) < buffer.size()) return std::string(buffer.data(), length);
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace platform
