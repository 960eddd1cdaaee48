#pragma once
// Forward search: the page of the typeset document that shows a line of a
// source file, read from the SyncTeX file TeX writes beside the PDF (qbtex
// asks for it uncompressed), and the command that shows the previewer at
// that page.

#include <istream>
#include <optional>
#include <string>

#include "ui/application.h"

namespace launch {

// The 1-based page on which the SyncTeX data in `in` puts line (1-based)
// of sourceFile (a full path; the file names in the data are made full
// against baseDirectory): the first page with a box of that line, else the
// page of the nearest line before it, else of the nearest after it.
// Nothing when the data names no such file or has no box of it.
std::optional<int> SyncTeXPage(std::istream& in, const std::string& sourceFile, int line,
                               const std::string& baseDirectory);

// The command (TeX › Show in preview): shows the previewer at the page of
// the front editor window's cursor line, or says why it cannot.
void ForwardSearch(ui::Application& app);

}  // namespace launch
