#pragma once
// What the launcher prepares before the shell's first start: the installed
// data directory and the user's own copy of the default configuration.

#include <string>
#include <string_view>

#include "platform/outcome.h"

namespace launcher {

// The environment variable that names the data directory, so that
// configuration values can refer to the shipped files as #QUILLBOX_DATA!.
inline constexpr const char* kDataDirectoryVariable = "QUILLBOX_DATA";
// The main configuration file, in HomeDir and in the data directory.
inline constexpr const char* kConfigFileName = "QUILLBOX.CFG";

// The directory of the shipped files, without a trailing '/' (values
// write #QUILLBOX_DATA!/QUILLBOX.TXT): $QUILLBOX_DATA when it names a
// directory; else data/ next to the executable (the build tree); else
// share/quillbox/ beside the executable's bin directory (an installation).
// Empty when there is none.
std::string FindDataDirectory(std::string_view executablePath);

// When homeDir holds no QUILLBOX.CFG, creates homeDir (mode 0700) and
// copies the default configuration from dataDirectory into it (mode 0600).
// Success when the file exists afterwards or there is nothing to copy
// from; a failure says what went wrong and leaves no partial file.
platform::Outcome SeedConfiguration(std::string_view homeDir, std::string_view dataDirectory);

}  // namespace launcher
