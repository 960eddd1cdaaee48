/*
 * Turns the start-up words into StartOptions one at a time and in order, so a later -C or -T
 * replaces an earlier one. The extension helpers complete document names and do not touch the
 * options.
 */
#include "shell/start_options.h"

#include <algorithm>

#include "platform/paths.h"

namespace shell {

StartParameter ApplyStartParameter(std::string w, const std::string& cwd, StartOptions& o) {
  if (w.empty()) return StartParameter::kIgnored;
  if (w[0] == '-') {
    // Clearing bit 0x20 makes a small letter a capital: 'n' (0x6E) becomes 'N' (0x4E). A lone "-"
    // gives 0 and is ignored.
    char letter = w.size() > 1 ? static_cast<char>(w[1] & ~0x20) : 0;
    std::string rest = w.size() > 2 ? w.substr(2) : "";
    switch (letter) {
      case 'E': o.startMode &= ~kShowBanner; return StartParameter::kOption;
      case 'N': o.startMode &= ~kRestoreDesktop; return StartParameter::kOption;
      case 'C':
        if (rest.empty()) return StartParameter::kIgnored;
        o.extraConfigFile = platform::FullPath(rest, cwd);
        return StartParameter::kExtraConfigFile;
      case 'T':
        // Unlike -C, a bare -T counts: the flag is set with an empty directory.
        o.hasTempDir = true;
        o.tempDir = rest;
        return StartParameter::kTempDir;
      default: return StartParameter::kIgnored;  // other options are ignored
    }
  }
  ++o.names;
  if (o.names == 1) {
    o.currentFile = w;
  } else if (o.names == 2) {
    // With "a b", a is first the current file, then moves to main file as b becomes current.
    o.mainFile = o.currentFile;
    o.currentFile = w;
  } else {
    return StartParameter::kIgnored;
  }
  return StartParameter::kName;
}

StartOptions ParseStartOptions(const std::vector<std::string>& words, const std::string& cwd) {
  StartOptions o;
  for (const std::string& w : words) ApplyStartParameter(w, cwd, o);
  return o;
}

std::string WithDefaultExtension(const std::string& name, std::string_view extension) {
  if (name.empty()) return name;
  // Only the file name counts: a dot in a directory name is no extension.
  std::size_t slash = name.rfind('/');
  std::size_t base = slash == std::string::npos ? 0 : slash + 1;
  // For "a.b/c" the last four characters would include the directory's dot; starting at base 4
  // skips it, giving "a.b/c.tex".
  std::size_t from = std::max(base, name.size() >= 4 ? name.size() - 4 : 0);
  if (name.find('.', from) != std::string::npos) return name;
  return name + std::string(extension);
}

std::string WithTeXExtension(const std::string& name) { return WithDefaultExtension(name, ".tex"); }

}  // namespace shell
