/*
 * Lays out one data dialog with two kinds of controls: slot buttons that work on the settings
 * themselves, and fields that are bound to a setting and stored when the dialog ends with OK. The
 * run reports nothing back; it only marks the group as changed, and SettingsChangedBy around it
 * supplies the answer for the caller.
 */
#include "launch/format_dirs_dialog.h"

#include "config/help_contexts.h"
#include "config/message_texts.h"
#include "launch/data_dialog.h"
#include "launch/entry_checks.h"
#include "launch/program_slot_button.h"
#include "launch/settings_change.h"
#include "setup/checked_input_line.h"
#include "setup/dialog_controls.h"

namespace launch {

namespace {

using ui::Rect;

using config::kTextTeXPrograms;
using config::kTextUseBigTeX;
using config::kTextExtensions;
using config::kTextFormatDirs;
using config::kTextBigFormatDirs;
using config::hcFormats;
using config::kHelpUseBigTeX;
using config::kHelpExtensions;
using config::kHelpFormatDirs;
using config::kHelpBigFormatDirs;
constexpr int kExtensionsLength = 159;
constexpr int kPathLength = config::kPathLineLength;

// The slot buttons: slot, title, help context; one every two rows.
struct SlotRow {
  int slot;
  int titleText;
  std::uint16_t helpCtx;
};
constexpr SlotRow kSlotRows[] = {
    {config::kSlotTeXprg, 89, 76},
    {config::kSlotBigTeXprg, 90, 77},
    {config::kSlotBibTeX, 91, 79},
    {config::kSlotIndexer, 92, 80},
};

void RunFormatDirsDialog(config::Settings& s) {
  DataDialog d(ui::Point{59, 17}, config::GetText(kTextTeXPrograms));
  d.helpCtx = hcFormats;
  int y = 2;
  // y takes the values 2, 4, 6 and 8, so the last button fills rows 8 and 9 and the first input
  // line follows at row 10. A fifth slot would land on that line, so the controls below would have
  // to move with it.
  for (const SlotRow& row : kSlotRows) {
    InsertProgramSlotButton(d, Rect(15, y, 36, y + 1), Rect(1, y, 15, y + 2), row.titleText, row.slot, row.helpCtx, s);
    y += 2;
  }
  auto* useBigTeX = new ui::CheckBoxes(Rect(37, 8, 57, 9), {config::GetText(kTextUseBigTeX)});
  useBigTeX->helpCtx = kHelpUseBigTeX;
  d.insert(useBigTeX);
  // Shared by both directory fields. It keeps a reference to the settings, which outlive the
  // dialog because the dialog is local to this function.
  auto dirListCheck = [&s](std::string& text) { return CheckDirList(text, s); };
  auto* extensions = setup::InsertLabelled(d, new ui::InputLine(Rect(23, 10, 57, 11), kExtensionsLength),
                                           kHelpExtensions, kTextExtensions, Rect(1, 10, 22, 11));
  auto* formatDirs =
      setup::InsertLabelled(d, new setup::CheckedInputLine(Rect(23, 12, 57, 13), kPathLength, dirListCheck),
                            kHelpFormatDirs, kTextFormatDirs, Rect(1, 12, 22, 13));
  auto* bigFormatDirs =
      setup::InsertLabelled(d, new setup::CheckedInputLine(Rect(23, 14, 57, 15), kPathLength, dirListCheck),
                            kHelpBigFormatDirs, kTextBigFormatDirs, Rect(1, 14, 22, 15));
  setup::InsertOKResetCancel(d, Rect(43, 2, 57, 4), Rect(43, 4, 57, 6), Rect(43, 6, 57, 8));

  d.bindNumber(useBigTeX, s.UseBigTeX);
  d.bindText(extensions, s.Extensions);
  d.bindText(formatDirs, s.FormatDirs);
  d.bindText(bigFormatDirs, s.BigFormatDirs);
  // Set on OK even when no field was altered; the bit is added, so marks of other groups stay.
  if (ExecDataDialog(d) == ui::cmOK) s.ChangedSections |= config::kChangedFormatDirs;
}

}  // namespace

bool FormatDirsDialog(config::Settings& settings) {
  return SettingsChangedBy(settings, [&] { RunFormatDirsDialog(settings); });
}

}  // namespace launch
