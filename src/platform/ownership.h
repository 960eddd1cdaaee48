#pragma once
// Whether a file or directory found on disk may be trusted with the user's
// settings: it is the user's own and no one else may write it. Anything
// another user can write could name their program for the shell to run.

#include <string_view>

#include "platform/outcome.h"

namespace platform {

// Succeeds when path is a directory that the user owns and that neither
// its group nor others may write. A symbolic link to one counts only when
// every link of its chain is the user's too. Otherwise the result says why.
Outcome CheckPrivateDirectory(std::string_view path);

// Makes a directory of the user's own private (0700) when its group or
// others may write it; anything else (another user's directory, a link,
// no directory) is left as it is. Then the same answer as
// CheckPrivateDirectory.
Outcome MakeOwnDirectoryPrivate(std::string_view path);

// The same for a regular file (the desktop file).
Outcome CheckOwnFile(std::string_view path);

// Succeeds when path is a regular file that the user or the system (root)
// owns and that users outside its group may not write: a configuration file
// found beside a document, which may lie in a directory others share. Its
// group may write it, as every file of a user with a group of their own may.
Outcome CheckTrustedFile(std::string_view path);

}  // namespace platform
