/*
 * Connects the general list dialog to the tool list through callbacks that edit an entry, check it
 * and record a change. The callbacks hold the settings by reference, so they work on the same
 * object whose ToolList is edited.
 */
#include "launch/tools_dialog.h"

#include "config/help_contexts.h"
#include "config/text_numbers.h"
#include "launch/entry_checks.h"
#include "launch/list_edit_dialog.h"
#include "launch/program_entry_dialog.h"
#include "launch/settings_change.h"

namespace launch {

namespace {

using config::kTextTools;
using config::kTextToolList;
using config::hcToolsDialog;

constexpr ListEditLayout kToolsLayout{kTextTools, kAllListButtons, 21, kTextToolList, hcToolsDialog, 0};

void RunToolsDialog(config::Settings& s) {
  ListEditDialog<config::ProgramEntry> d(
      kToolsLayout, s.ToolList,
      [&s](int mode, config::ProgramEntry& entry) {
        return ProgramEntryDialog(s, mode, entry, config::kChangedTools);
      },
      [&s](const config::ProgramEntry& entry) { return ValidEntry(entry, s); },
      [&s] {
        // The marks are added with |=, so changes already recorded for other sections or program
        // kinds are kept.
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
