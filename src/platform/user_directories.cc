/*
 * Picks each directory from the first usable environment variable, falling back to a path under
 * the home directory, and creates directory chains level by level. The lookups only build names;
 * MakeDirectories is the separate step that makes them exist.
 */
#include "platform/user_directories.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "platform/environment.h"
#include "platform/paths.h"

namespace platform {

namespace {

std::optional<std::string> NonEmptyVariable(std::string_view name) {
  std::optional<std::string> value = EnvironmentVariable(name);
  if (value && value->empty()) return std::nullopt;
  return value;
}

// An XDG base directory is used only when absolute.
std::optional<std::string> XdgDirectory(std::string_view name) {
  std::optional<std::string> value = NonEmptyVariable(name);
  if (value && value->front() != '/') return std::nullopt;
  return value;
}

// Adds '/' only when it is missing: "/q" becomes "/q/" and "/q/" stays.
std::string WithTrailingSlash(std::string path) {
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

}  // namespace

std::string UserHomeDirectory() {
  if (std::optional<std::string> home = NonEmptyVariable("HOME")) return *home;
  // Reached when HOME is unset or empty; getpwuid returns null for a user without an entry, and
  // then "/" stands in.
  const struct passwd* entry = getpwuid(getuid());
  if (entry != nullptr && entry->pw_dir != nullptr && entry->pw_dir[0] != '\0') return entry->pw_dir;
  return "/";
}

std::string HomeDir() {
  if (std::optional<std::string> own = NonEmptyVariable("QUILLBOX_HOME"))
    return WithTrailingSlash(FullPath(*own));
  if (std::optional<std::string> config = XdgDirectory("XDG_CONFIG_HOME"))
    return JoinPath(*config, "quillbox/");
  return JoinPath(UserHomeDirectory(), ".config/quillbox/");
}

std::string DefaultTempDir() {
  if (std::optional<std::string> runtime = XdgDirectory("XDG_RUNTIME_DIR"))
    return JoinPath(*runtime, "quillbox/");
  return JoinPath(UserHomeDirectory(), ".cache/quillbox/");
}

Outcome MakeDirectories(std::string_view path, unsigned mode) {
  std::string full(path);
  std::string what = "cannot create directory " + full;
  if (!IsUsablePath(path)) return Outcome::fromErrno(ENOENT, what);
  // Each prefix that ends before a '/' names one level, the whole path the last.
  for (std::size_t end = 1; end <= full.size(); ++end) {
    if (end < full.size() && full[end] != '/') continue;
    // Repeated and trailing slashes add no level: "/a//b" makes "/a" and then "/a//b", skipping
    // end 3.
    if (full[end - 1] == '/') continue;
    std::string level = full.substr(0, end);
    if (mkdir(level.c_str(), static_cast<mode_t>(mode)) == 0) continue;
    int failure = errno;
    struct stat status {};
    // mkdir also reports EEXIST for a plain file, so stat decides; it follows links, so a link to
    // a directory passes.
    if (failure == EEXIST && stat(level.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) continue;
    // EEXIST left over here means something other than a directory is in the way, which ENOTDIR
    // tells more clearly.
    return Outcome::fromErrno(failure == EEXIST ? ENOTDIR : failure, what);
  }
  return Outcome::success();
}

}  // namespace platform
