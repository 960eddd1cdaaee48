#pragma once
// Writing a file that holds the user's data so that a failure can never
// leave it half written: the new content goes to a temporary file in the
// same directory, which then replaces the target in one rename. A document
// the user edits is saved with more regard for what the file is: its
// read-only mark, its other names, its owner and group.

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

// Whether SaveDocumentFile may write over path: fails with the system's
// "Permission denied" for an existing file this user may not write or that
// has no write permission for anyone (marked read-only). Succeeds for a
// file that is not there yet. Lets a caller refuse before it makes a backup.
Outcome CheckDocumentWritable(std::string_view path);

// Saves a document over the file at path. A read-only file (see
// CheckDocumentWritable) is refused and stays as it was. A file that must
// stay the same file is written in place, after room for the new content
// is reserved (so that a full disk fails before anything changes): one with
// other hard links (every name sees the new text), one owned by another
// user or of a group the user cannot give a new file (owner and group
// stay), and one in a directory that takes no new file. Any other file is
// replaced as SafeWriteFile does, and so is a new file created. Links are
// followed as SafeWriteFile follows them.
Outcome SaveDocumentFile(std::string_view path, std::string_view content);

}  // namespace platform
