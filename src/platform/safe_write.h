#pragma once
// Writing a file that holds the user's data so that a failure can never
// leave it half written: the new content goes to a temporary file in the
// same directory, which then replaces the target in one rename.

#include <string_view>

#include "platform/outcome.h"

namespace platform {

inline constexpr unsigned kDefaultFileMode = 0644;
inline constexpr unsigned kPrivateFileMode = 0600;

// Replaces the content of the file at path. An existing target keeps its
// permission bits (and, where the system allows, its group) but becomes
// the user's: a file is never handed to another owner. A new file gets
// newFileMode less the process's umask. A symbolic link
// that the user owns is followed, so the file it points to is replaced and
// the link stays; a link owned by anyone else is refused, since in a shared
// directory it could point anywhere. On any failure the target is left as
// it was, no temporary file remains, and the result says why.
Outcome SafeWriteFile(std::string_view path, std::string_view content,
                      unsigned newFileMode = kDefaultFileMode);

// The same for a file that is the user's alone (the desktop file): the
// replacement gets kPrivateFileMode whatever the old file's bits were.
Outcome SafeWritePrivateFile(std::string_view path, std::string_view content);

// Creates the file at path with content and kPrivateFileMode, only where
// nothing (not even a dangling link) is there yet: nothing of anyone's is
// ever replaced. A failed write leaves no file behind.
Outcome WriteNewPrivateFile(std::string_view path, std::string_view content);

}  // namespace platform
