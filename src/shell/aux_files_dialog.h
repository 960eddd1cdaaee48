#pragma once
// Deleting the auxiliary files of the main document: a check list of the
// patterns of the Extensions setting (the files TeX and its helpers leave
// beside a document), of which the checked ones are deleted.

#include <string>
#include <vector>

#include "config/settings.h"

namespace shell {

// Deletes the files that the checked items of Extensions name, each item
// expanded (relative names lie in the main document's directory) and
// matched as a file mask there. Every regular file of the main document's
// directory that an item matches is deleted, but never the document itself,
// never a ".tex" file (in any case) and never anything a name leads out of
// the directory to; links are not followed. Failures are ignored. Returns
// the full names of the files deleted.
std::vector<std::string> DeleteAuxiliaryFiles(const config::Settings& settings);

// The dialog: the items of Extensions to check and uncheck; with OK the
// checks are stored in Extensions, the checked files deleted and the user
// told how many went.
void DeleteAuxFilesDialog(config::Settings& settings);

}  // namespace shell
