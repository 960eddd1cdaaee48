#pragma once
// The per-user directories of the shell: where its main configuration file
// lives and where it keeps its temporary files.

#include <string>
#include <string_view>

#include "platform/outcome.h"

namespace platform {

inline constexpr unsigned kPrivateDirectoryMode = 0700;

// The directory of the main configuration file, always ending in '/':
// $QUILLBOX_HOME when set (made absolute), else $XDG_CONFIG_HOME/quillbox/,
// else ~/.config/quillbox/. Empty values count as unset, and a relative
// $XDG_CONFIG_HOME is ignored, as the XDG rules ask.
std::string HomeDir();

// The default per-user temporary directory, ending in '/':
// $XDG_RUNTIME_DIR/quillbox/ when that is set, else ~/.cache/quillbox/.
std::string DefaultTempDir();

// The user's home directory: $HOME, else the password database's entry.
std::string UserHomeDirectory();

// Creates the directory and any missing parents with the given mode
// (directories that exist keep theirs). Succeeds when it exists already;
// fails when some part of the path is not a directory.
Outcome MakeDirectories(std::string_view path, unsigned mode = kPrivateDirectoryMode);

}  // namespace platform
