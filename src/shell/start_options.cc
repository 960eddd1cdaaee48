#include "shell/start_options.h"

#include <algorithm>

#include "platform/paths.h"

namespace shell {

namespace {
constexpr std::size_t kMaxParameter = 79;
}

StartOptions ParseStartOptions(const std::vector<std::string>& words, const std::string& cwd) {
  StartOptions o;
  int names = 0;
  for (std::string w : words) {
    if (w.size() > kMaxParameter) w.resize(kMaxParameter);
    if (w.empty()) continue;
    if (w[0] == '-') {
      char letter = w.size() > 1 ? static_cast<char>(w[1] & ~0x20) : 0;
      std::string rest = w.size() > 2 ? w.substr(2) : "";
      switch (letter) {
        case 'E': o.startMode &= ~kShowBanner; break;
        case 'N': o.startMode &= ~kRestoreDesktop; break;
        case 'C':
          if (!rest.empty()) o.extraConfigFile = platform::FullPath(rest, cwd);
          break;
        case 'T':
          o.hasTempDir = true;
          o.tempDir = rest;
          break;
        default: break;  // other options are ignored
      }
      continue;
    }
    ++names;
    if (names == 1) {
      o.currentFile = w;
    } else if (names == 2) {
      o.mainFile = o.currentFile;
      o.currentFile = w;
    }
  }
  return o;
}

std::string WithTeXExtension(const std::string& name) {
  if (name.empty()) return name;
  // Only the file name counts: a dot in a directory name is no extension.
  std::size_t slash = name.rfind('/');
  std::size_t base = slash == std::string::npos ? 0 : slash + 1;
  std::size_t from = std::max(base, name.size() >= 4 ? name.size() - 4 : 0);
  if (name.find('.', from) != std::string::npos) return name;
  return name + ".tex";
}

}  // namespace shell
