/*
 * Tests names and lists typed in the setup dialogs by expanding their placeholders and looking the
 * result up on disk, or by searching the settings. The checks that expand take their context from
 * CheckContext, so they work with the settings passed in. Program and file names share one helper
 * that trims and expands, while directory lists are split twice, once as typed and once after
 * expansion. ValidEntry combines the single checks for a whole entry.
 */
#include "launch/entry_checks.h"

#include <functional>
#include <optional>

#include "launch/program_runner.h"
#include "platform/command_words.h"
#include "platform/file_info.h"
#include "platform/paths.h"
#include "platform/program_search.h"

namespace launch {

namespace {

using setup::CheckResult;

// Characters that make a directory list something only TeX expands.
constexpr std::string_view kUncheckedListChars = "@{},$";
// Separators of the directories in one expanded element.
constexpr std::string_view kExpandedSeparators = ";:";

// Removes the blanks at both ends of text, expands the rest and asks found
// whether that names what it must.
CheckResult CheckExpandedName(std::string& text, const config::Settings& settings,
                              const std::function<bool(const std::string&)>& found) {
  // Written back to the caller's string, so the trimmed form is what remains there, even when the
  // check fails.
  text = std::string(platform::TrimBlanks(text));
  std::string expanded = ExpandPlaceholders(text, CheckContext(settings));
  if (expanded.empty() || !found(expanded)) return CheckResult::badAt(0);
  return CheckResult::ok();
}

// One directory of an expanded element: absolute names must exist.
bool DirectoryElementValid(std::string_view dir) {
  // A blank before the name would hide it from the test below.
  dir = platform::TrimBlanks(dir);
  // Trailing marks go first, so "!!" alone becomes empty and passes, and "!!/a!!" leaves "/a" to
  // be looked up.
  for (int i = 0; i < 2 && !dir.empty() && dir.back() == '!'; ++i) dir.remove_suffix(1);
  if (dir.substr(0, 2) == "!!") dir.remove_prefix(2);
  if (dir.empty() || dir.front() != '/') return true;
  return platform::DirectoryExists(dir);
}

// An empty expansion is one empty directory and passes. "/a:/b;" is tested as "/a", "/b" and an
// empty last element.
bool ExpandedElementValid(std::string_view expanded) {
  for (;;) {
    std::size_t end = expanded.find_first_of(kExpandedSeparators);
    if (!DirectoryElementValid(expanded.substr(0, end))) return false;
    if (end == std::string_view::npos) return true;
    expanded.remove_prefix(end + 1);
  }
}

}  // namespace

PlaceholderContext CheckContext(const config::Settings& settings) {
  PlaceholderContext context = placeholderContext();
  // Only the address is kept, so the settings must outlive the returned context.
  context.settings = &settings;
  context.askQuery = [](std::string_view) { return std::optional<std::string>(std::string()); };
  return context;
}

// The daemon flag wins: with both flags set a program is still required.
bool RunsWithoutProgram(std::uint16_t flags) {
  return (flags & kRunThroughInterpreter) != 0 && (flags & kDaemonProgram) == 0;
}

CheckResult CheckProgramFile(std::string& text, const config::Settings& settings) {
  return CheckExpandedName(text, settings,
                           [](const std::string& name) { return platform::FindProgram(name).has_value(); });
}

bool ValidProgramFile(std::string& text, const config::Settings& settings) {
  return CheckProgramFile(text, settings).valid;
}

CheckResult CheckExistingFile(std::string& text, const config::Settings& settings) {
  return CheckExpandedName(text, settings, [](const std::string& name) { return platform::FileExists(name); });
}

CheckResult CheckEnvironmentName(std::string& text, const config::Settings& settings) {
  if (text.empty() || config::FindEntry(settings.EnvironmentList, text) >= 0) return CheckResult::ok();
  return CheckResult::badAt(0);
}

CheckResult CheckDirList(std::string_view text, const config::Settings& settings) {
  // One such character anywhere leaves the whole list untested, not just the element that holds
  // it.
  if (text.find_first_of(kUncheckedListChars) != std::string_view::npos) return CheckResult::ok();
  PlaceholderContext context = CheckContext(settings);
  std::size_t start = 0;
  // With <= the empty element after a final ";" takes its turn too: for "/a;" start reaches 3, the
  // size, where substr still gives an empty text; the next start is 4 and ends the loop.
  while (start <= text.size()) {
    std::size_t end = text.find(';', start);
    if (end == std::string_view::npos) end = text.size();
    std::string expanded = ExpandPlaceholders(text.substr(start, end - start), context);
    // start counts in the text as typed, not in the expansion, whose length may differ.
    if (!ExpandedElementValid(expanded)) return CheckResult::badAt(start);
    start = end + 1;
  }
  return CheckResult::ok();
}

bool ValidDirList(std::string_view text, const config::Settings& settings) {
  return CheckDirList(text, settings).valid;
}

CheckResult CheckTempDir(std::string_view text, const config::Settings& settings) {
  std::string expanded = ExpandPlaceholders(text, CheckContext(settings));
  // Tested after the expansion, so a placeholder that expands to nothing passes too.
  if (expanded.empty()) return CheckResult::ok();
  // The full path lets a relative name be tested here, where CheckDirList accepts it untested.
  if (!platform::DirectoryExists(platform::FullPath(expanded))) return CheckResult::badAt(0);
  return CheckResult::ok();
}

bool ValidTempDir(std::string_view text, const config::Settings& settings) {
  return CheckTempDir(text, settings).valid;
}

bool ValidEntry(const config::ProgramEntry& entry, const config::Settings& settings) {
  bool allEmpty = entry.Name.empty() && entry.Program.empty() && entry.CmdLine.empty() &&
                  entry.WorkDir.empty() && entry.Environment.empty() && entry.Flags == 0;
  if (allEmpty) return true;
  if (entry.Name.empty()) return false;
  // A copy, because the check trims its argument and the entry must stay as it is.
  std::string program = entry.Program.str();
  // A program of blanks alone counts as none; the search is made only when that case does not
  // already settle it.
  bool programFine = (platform::TrimBlanks(program).empty() && RunsWithoutProgram(entry.Flags)) ||
                     ValidProgramFile(program, settings);
  std::string environment = entry.Environment.str();
  return programFine && CheckEnvironmentName(environment, settings).valid;
}

}  // namespace launch
