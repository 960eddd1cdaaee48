#pragma once
// Questions the file dialogs ask about names: is it a directory, could it
// name a file, is the file still to be created.

#include <string>
#include <string_view>

namespace files {

// True when the path (made absolute) names an existing directory; the root
// "/" is the one drive.
bool IsDirectory(std::string_view path);

// True when name can be taken as the name of a file: its directory exists,
// its own part holds no wildcard ("*", "?": then it is a mask) unless a file
// of that very name exists, it is not empty, and it is not itself an
// existing directory. Any other character
// is allowed, since names on disk may hold blanks, commas or semicolons.
bool IsValidFileName(std::string_view name);

// True unless name is an existing plain file (a missing name, a directory,
// or one that cannot be examined): whether a chosen name is still to be
// created.
bool FileMissing(std::string_view name);

// What a name typed in a dialog means: "~" and a name beginning with "~/"
// lie in the user's home directory, another that does not begin with "/"
// lies in directory (the dialog's tree path); "." and ".." are resolved.
std::string ResolveTypedName(std::string_view typed, std::string_view directory);

}  // namespace files
