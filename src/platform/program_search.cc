/*
 * Looks for a program by building one candidate path after another and returning the first that is
 * an executable regular file. FindProgram supplies PATH and an empty base to FindProgramIn, which
 * does the search.
 */
#include "platform/program_search.h"

#include <sys/stat.h>
#include <unistd.h>

#include "platform/current_directory.h"
#include "platform/environment.h"
#include "platform/paths.h"

namespace platform {

namespace {

// What execvp searches when PATH is not set.
constexpr const char* kDefaultSearchPath = "/bin:/usr/bin";

bool IsExecutableFile(const std::string& path) {
  struct stat status {};
  // The regular-file test is needed because directories usually carry execute permission too.
  return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::optional<std::string> FindProgramIn(std::string_view name, std::string_view searchPath,
                                         std::string_view baseDirectory) {
  if (!IsUsablePath(name)) return std::nullopt;
  std::string base = baseDirectory.empty() ? CurrentDirectory() : std::string(baseDirectory);
  if (name.find('/') != std::string_view::npos) {
    std::string path = JoinPath(base, name);
    if (IsExecutableFile(path)) return path;
    return std::nullopt;
  }
  std::string_view rest = searchPath;
  while (true) {
    std::size_t colon = rest.find(':');
    std::string_view directory = rest.substr(0, colon);
    // The inner join leaves the bare name for an empty entry, and the outer one leaves absolute
    // paths alone. With base "/w", entry "bin" and name "tex" this gives "/w/bin/tex".
    std::string candidate = JoinPath(base, JoinPath(directory, name));
    if (IsExecutableFile(candidate)) return candidate;
    // Tested after the candidate, so the last entry is tried too.
    if (colon == std::string_view::npos) return std::nullopt;
    rest = rest.substr(colon + 1);
  }
}

std::string ProgramSearchPath() { return EnvironmentVariable("PATH").value_or(kDefaultSearchPath); }

std::optional<std::string> FindProgram(std::string_view name) {
  return FindProgramIn(name, ProgramSearchPath(), "");
}

}  // namespace platform
