#pragma once
// The log-file choice: the logs of TeX, BibTeX, the indexer, METAFONT, the
// previewer and the current printer, or any other file, with the log of
// the last run chosen first; the chosen file is then shown in a viewer.

#include <cstdint>
#include <functional>
#include <string>

#include "config/settings.h"

namespace shell {

// Shows a log file (its full name) in a viewer window. Set by the file
// viewer; until one is set, the dialog only checks that the file exists.
using LogViewer = std::function<void(const std::string& fullName)>;
void SetLogViewer(LogViewer viewer);

// The finished-command of the last run, whose log the dialog offers first;
// 0 when the main document changed since (or nothing ran), and then the
// dialog offers the main document's TeX log where there is one.
void RememberLastRun(std::uint16_t command);
std::uint16_t LastRun();

// Runs the dialog; with OK the chosen name is expanded and made a full
// path, and the file is shown, or reported when it does not exist.
void ViewLogDialog(const config::Settings& settings);

}  // namespace shell
