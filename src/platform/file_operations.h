#pragma once
// Deleting and renaming single files.

#include <string_view>

#include "platform/outcome.h"

namespace platform {

// Removes a file (never a directory).
Outcome DeleteFile(std::string_view path);
// Removes a regular file and nothing else: a symbolic link (which is not
// followed), a directory, a device or a socket is refused with EPERM.
Outcome DeleteRegularFile(std::string_view path);

// Gives a file a new name. As under DOS it fails when the new name exists
// already, so a rename never destroys another file.
Outcome RenameFile(std::string_view from, std::string_view to);

}  // namespace platform
