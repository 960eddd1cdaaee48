#pragma once
// Following a chain of symbolic links only while every link of it is the
// user's: a link of anyone else's could be changed to point anywhere after
// it was checked.

#include <sys/stat.h>

#include <string>
#include <string_view>

#include "platform/outcome.h"

namespace platform {

// path names an entry whose lstat is status. While it is a symbolic link,
// the link must be the user's and is followed (a relative destination from
// the link's own directory); then path and status name the entry at the
// end of the chain, which is no link. what starts the text of a failure
// ("cannot write NAME"): another user's link, a loop, or a destination
// that cannot be read or is missing.
Outcome FollowOwnLinks(std::string& path, struct stat& status, std::string_view what);

}  // namespace platform
