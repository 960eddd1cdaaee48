#include "launch/tools_dialog.h"

#include "launch/entry_checks.h"
#include "launch/list_edit_dialog.h"
#include "launch/program_entry_dialog.h"
#include "launch/settings_change.h"

namespace launch {

namespace {

constexpr int kTextTools = 242;
constexpr int kTextToolList = 243;
constexpr std::uint16_t kHelpTools = 92;

constexpr ListEditLayout kToolsLayout{kTextTools, kAllListButtons, 21, kTextToolList, kHelpTools, 0};

void RunToolsDialog(config::Settings& s) {
  ListEditDialog<config::ProgramEntry> d(
      kToolsLayout, s.ToolList,
      [&s](int mode, config::ProgramEntry& entry) {
        return ProgramEntryDialog(s, mode, entry, config::kChangedTools);
      },
      [&s](const config::ProgramEntry& entry) { return ValidEntry(entry, s); },
      [&s] {
        s.ChangedSections |= config::kChangedTools;
        s.ChangedPrograms |= config::kKindTool;
      });
  ExecDataDialog(d);
}

}  // namespace

bool ToolsDialog(config::Settings& settings) {
  return SettingsChangedBy(settings, [&] { RunToolsDialog(settings); });
}

}  // namespace launch
