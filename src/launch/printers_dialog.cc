/*
 * Shows the printer list in a list editor with two extra buttons for program slots and writes
 * edits straight into the settings passed in. List edits and a new choice of current printer both
 * go through MarkPrintersChanged, which sets the section bit and the printer bit together. The
 * public function runs the dialog inside SettingsChangedBy, which supplies the result.
 */
#include "launch/printers_dialog.h"

#include "config/help_contexts.h"
#include "config/text_numbers.h"
#include "launch/entry_checks.h"
#include "launch/list_edit_dialog.h"
#include "launch/program_entry_dialog.h"
#include "launch/program_slot_button.h"
#include "launch/settings_change.h"

namespace launch {

namespace {

using config::kTextPrinters;
using config::kTextPrinterList;
using config::kTextPreviewer;
using config::kTextMetafont;
using config::hcPrinters;
using config::kHelpPreviewer;
using config::kHelpMetafont;

constexpr ListEditLayout kPrintersLayout{kTextPrinters, kAllListButtons, 21, kTextPrinterList, hcPrinters, 4};

void MarkPrintersChanged(config::Settings& s) {
  s.ChangedSections |= config::kChangedPrograms;
  s.ChangedPrograms |= config::kKindPrinter;
}

void RunPrintersDialog(config::Settings& s) {
  ListEditDialog<config::ProgramEntry> d(
      kPrintersLayout, s.PrinterList,
      [&s](int mode, config::ProgramEntry& entry) {
        return ProgramEntryDialog(s, mode, entry, config::kChangedPrograms);
      },
      [&s](const config::ProgramEntry& entry) { return ValidEntry(entry, s); },
      [&s] { MarkPrintersChanged(s); });
  InsertProgramSlotButton(d, ui::Rect(15, 15, 36, 16), ui::Rect(1, 15, 15, 17), kTextPreviewer,
                          config::kSlotPreviewer, kHelpPreviewer, s);
  InsertProgramSlotButton(d, ui::Rect(15, 17, 36, 18), ui::Rect(1, 17, 15, 19), kTextMetafont,
                          config::kSlotMFjob, kHelpMetafont, s);
  // Focus starts on the current printer, so closing the dialog without moving leaves the index as
  // it was.
  d.focusIndex(s.CurrentPrinter);
  // Stored after the list has taken the dialog's order.
  d.bind([] {}, [&] {
    // The focused row becomes the current printer. With CurrentPrinter 0 and focus on row 2, 2 is
    // stored and marked as a change. An unchanged row, or an index without an entry as in an empty
    // list, stores and marks nothing.
    int focused = d.focusedIndex();
    if (focused == s.CurrentPrinter || !s.PrinterList.at(focused)) return;
    s.CurrentPrinter = static_cast<std::int16_t>(focused);
    MarkPrintersChanged(s);
  });
  ExecDataDialog(d);
}

}  // namespace

bool PrintersDialog(config::Settings& settings) {
  return SettingsChangedBy(settings, [&] { RunPrintersDialog(settings); });
}

}  // namespace launch
