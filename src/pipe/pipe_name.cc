/*
 * Sorts names into two kinds: those with the pipe prefix become one file in the user's socket
 * directory, and the rest pass through unchanged as socket paths.
 */
#include "pipe/pipe_name.h"

#include <cctype>

#include "platform/local_socket.h"

namespace namedpipe {

namespace {

bool IsSlash(char c) { return c == '/' || c == '\\'; }

// Whether `name` begins with a slash, "pipe" in any case and a slash.
bool HasPipePrefix(std::string_view name) {
  constexpr std::string_view kPipe = "pipe";
  // The size test must come first, since it makes positions 0 and 5 readable. A bare "/pipe/"
  // passes here and is refused later, its file name being empty.
  if (name.size() < kPipe.size() + 2 || !IsSlash(name[0]) || !IsSlash(name[kPipe.size() + 1])) return false;
  for (std::size_t i = 0; i < kPipe.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(name[i + 1])) != kPipe[i]) return false;
  return true;
}

bool IsPlainFileName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

}  // namespace

std::optional<PipeAddress> AddressOfPipe(std::string_view name) {
  if (name.empty() || name.find('\0') != std::string_view::npos) return std::nullopt;
  if (!HasPipePrefix(name)) return PipeAddress{std::string(name), false};
  // The prefix is six characters long, so "/PIPE/a" leaves "a".
  std::string_view file = name.substr(6);
  if (!IsPlainFileName(file)) return std::nullopt;
  return PipeAddress{platform::UserSocketDirectory() + "/" + std::string(file), true};
}

}  // namespace namedpipe
