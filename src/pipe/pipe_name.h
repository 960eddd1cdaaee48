#pragma once
// Names of the named pipe as the shell's settings and vantorquit's command
// line write them, and the socket files they stand for.

#include <optional>
#include <string>
#include <string_view>

namespace namedpipe {

// The pipe the daemon serves unless told otherwise.
inline constexpr std::string_view kDefaultPipeName = "/pipe/vantor.qb";

// Where a pipe name leads.
struct PipeAddress {
  std::string socketPath;
  bool inUserDirectory = false;  // the socket lives in the user's private socket directory
};

// "\pipe\NAME" or "/pipe/NAME" (either slash, "pipe" in any letter case)
// is the socket NAME in the user's socket directory; NAME must be a plain
// file name, so that a name can never lead out of that directory. Any
// other non-empty name is a socket path as given.
std::optional<PipeAddress> AddressOfPipe(std::string_view name);

}  // namespace namedpipe
