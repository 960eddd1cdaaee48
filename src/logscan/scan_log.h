#pragma once
// Scanning the log of the last TeX run into the process-wide messages, as
// run completion, message stepping and the log viewer ask for it. What
// needs the shell (placeholder expansion, the wait window, the history of
// file names) comes through hooks that the shell fills in.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "config/text_numbers.h"

namespace logscan {

// Message texts used while scanning.
using config::kTextPleaseWait;
using config::kTextReadingTeXLog;

// History list that collects the names of the files a log opens.
inline constexpr int kSourceFileHistory = 100;

struct ScanHooks {
  // Expands a template (a log name or a directory list); empty: the
  // template is taken as it stands.
  std::function<std::string(std::string_view templateText)> expandTemplate;
  // Shows and closes the window that asks the user to wait.
  std::function<void(const std::string& text, const std::string& caption)> showWaitWindow;
  std::function<void()> closeWaitWindow;
  // Told the full path of each file the log opens.
  std::function<void(const std::string& fullPath)> fileOpened;
};

// The hooks of this process.
ScanHooks& scanHooks();

// The template of the TeX log: "%ntl" (the log of the TeX program) or,
// while big TeX is selected, "%ngl".
std::string TeXLogTemplate();

// The full path of the log that logTemplate names (expanded).
std::string LogName(std::string_view logTemplate);

// The widths at which TeX breaks log lines: TeX Live's default of 79, the
// 250 that Quillbox's TeX wrapper sets, and the max_print_line of the
// environment when it holds a number.
std::vector<std::size_t> DefaultWrapWidths();

// Clears the messages and scans the log named by logTemplate, looking for
// source files in the log's directory and in the directories of
// searchDirs (a template of directories separated by ';'). A log that
// cannot be opened leaves LogFileIndex at -1 and shows nothing.
void ScanLog(std::string_view logTemplate, std::string_view searchDirs);

// ScanLog of the TeX log (TeXLogTemplate) with the TeXInputDirs setting, as
// every caller in the shell scans it.
void ScanTeXLog();

}  // namespace logscan
