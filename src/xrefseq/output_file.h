#pragma once
// Writing the sorted index so that a failure never spoils an existing file.

#include <string>
#include <string_view>

namespace xrefseq {

// Replaces the file at path with content: the content goes to a temporary
// file in the same directory, which is then renamed over the target. An
// existing target keeps its permission bits, and its owner and group where
// the system allows; a new one gets the usual 0666 less the umask. A
// symbolic link owned by the user is followed (the link stays, the file it
// names is replaced); one owned by anyone else is refused, as is a target
// that is not a regular file. On failure (false) the target is as it was,
// no temporary file remains, and errno tells why.
bool WriteOutputFile(const std::string& path, std::string_view content);

}  // namespace xrefseq
