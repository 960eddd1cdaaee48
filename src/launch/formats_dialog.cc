/*
 * Edits the format list, the current format and the scan-lines value in one list dialog. The
 * generic ListEditDialog is given three functions: one opens the entry dialog, one decides whether
 * an entry may stay, one marks the formats as changed. An edited entry is written as soon as its
 * own dialog ends with OK, while the order, the current index and the scan lines wait for OK in
 * the outer dialog.
 */
#include "launch/formats_dialog.h"

#include <cctype>

#include "config/help_contexts.h"
#include "config/text_numbers.h"
#include "launch/data_dialog.h"
#include "launch/entry_checks.h"
#include "launch/list_edit_dialog.h"
#include "launch/settings_change.h"
#include "setup/dialog_controls.h"

namespace launch {

namespace {

using setup::CheckedInputLine;
using setup::CheckResult;
using ui::Rect;

using config::kTextFormats;
using config::kTextFormatList;
using config::kTextScanLines;
using config::kTextFormat;
using config::kTextFormatName;
using config::kTextFormatFile;
using config::kTextOptions;
using config::kTextInput;
using config::kTextFormatMasks;
using config::hcFormats;
using config::kHelpScanLines;
using config::kHelpFormat;
using config::kHelpFormatName;
using config::kHelpFormatFile;
using config::kHelpOptions;
using config::kHelpInput;
using config::kHelpFormatMasks;
constexpr int kShortLength = 31;
constexpr int kPathLength = config::kPathLineLength;
constexpr int kScanLinesLength = 5;

// With list width 33 and the move buttons the dialog is 33 + 20 + 15 = 68 columns wide, and 16 + 1
// = 17 rows high. The extra row makes room for the scan-lines field at row 14, right below the
// list.
constexpr ListEditLayout kFormatsLayout{kTextFormats, kAllListButtons, 33, kTextFormatList, hcFormats, 1};

void MarkFormatsChanged(config::Settings& s) { s.ChangedSections |= config::kChangedFormats; }

// The fields are bound to the entry itself, so OK here changes an existing entry even if the outer
// dialog is cancelled later; that is why the mark is set here as well. The returned command tells
// the list dialog whether to keep a new entry.
ui::Command FormatEntryDialog(config::Settings& s, int mode, config::FormatEntry& entry) {
  DataDialog d(ui::Point{60, 9}, EntryDialogTitle(mode, kTextFormat));
  d.helpCtx = kHelpFormat;
  auto* name = setup::InsertLabelled(d, new CheckedInputLine(Rect(12, 2, 45, 3), kShortLength, setup::CheckEntryName),
                                     kHelpFormatName, kTextFormatName, Rect(1, 2, 11, 3));
  auto* filename =
      setup::InsertLabelled(d, new CheckedInputLine(Rect(12, 3, 45, 4), kPathLength, setup::CheckNotEmpty),
                            kHelpFormatFile, kTextFormatFile, Rect(1, 3, 11, 4));
  auto* options = setup::InsertLabelled(d, new ui::InputLine(Rect(12, 4, 45, 5), kShortLength), kHelpOptions,
                                        kTextOptions, Rect(1, 4, 11, 5));
  auto* input = setup::InsertLabelled(
      d, new CheckedInputLine(Rect(12, 5, 45, 6), kPathLength, [&s](std::string& t) { return CheckDirList(t, s); }),
      kHelpInput, kTextInput, Rect(1, 5, 11, 6));
  auto* files = setup::InsertLabelled(d, new ui::InputLine(Rect(12, 6, 45, 7), kPathLength), kHelpFormatMasks,
                                      kTextFormatMasks, Rect(1, 6, 11, 7));
  setup::InsertOKResetCancel(d, Rect(46, 2, 58, 4), Rect(46, 4, 58, 6), Rect(46, 6, 58, 8));
  name->select();
  d.bindText(name, entry.Name);
  d.bindText(filename, entry.Filename);
  d.bindText(options, entry.Options);
  d.bindText(input, entry.Input);
  d.bindText(files, entry.Files);
  ui::Command result = ExecDataDialog(d);
  if (result == ui::cmOK) MarkFormatsChanged(s);
  return result;
}

// Run over the whole list when the outer dialog ends with OK, so it also covers entries that were
// never opened in the entry dialog. Options and Files are free text here as they are there.
bool ValidFormat(const config::FormatEntry& entry, const config::Settings& s) {
  return !entry.Name.empty() && !entry.Filename.empty() && ValidDirList(entry.Input.view(), s);
}

void RunFormatsDialog(config::Settings& s) {
  ListEditDialog<config::FormatEntry> d(
      kFormatsLayout, s.FormatList,
      [&s](int mode, config::FormatEntry& entry) { return FormatEntryDialog(s, mode, entry); },
      [&s](const config::FormatEntry& entry) { return ValidFormat(entry, s); }, [&s] { MarkFormatsChanged(s); });
  auto* scanLines =
      setup::InsertLabelled(d, new CheckedInputLine(Rect(18, 14, 22, 15), kScanLinesLength, CheckScanLines),
                            kHelpScanLines, kTextScanLines, Rect(1, 14, 18, 15));
  d.focusIndex(s.CurrentFormat);
  // Stored after the list has taken the dialog's order.
  d.bind([] {}, [&] {
    // The index now refers to the stored list. Moving the current format from place 1 to 0 takes
    // the focus along, so CurrentFormat becomes 0. The empty row at the end has no entry behind it
    // and leaves the current format as it was.
    int focused = d.focusedIndex();
    if (focused == s.CurrentFormat || !s.FormatList.at(focused)) return;
    s.CurrentFormat = static_cast<std::int16_t>(focused);
    MarkFormatsChanged(s);
  });
  d.bind([&] { scanLines->setText(s.ScanLines.str()); },
         [&] {
           // Compared as text, so "10" changed to " 10" counts as a change.
           if (scanLines->text() == s.ScanLines.view()) return;
           s.ScanLines = scanLines->text();
           MarkFormatsChanged(s);
         });
  ExecDataDialog(d);
}

}  // namespace

CheckResult CheckScanLines(std::string& text) {
  // i walks over the text once and the text itself is not altered. In " -12 " it stops at 1 for
  // the sign, at 2 for the digits, at 4 after them and at 5, the end, so the text passes. "12a"
  // stops at 2 and is faulted there.
  std::size_t i = 0;
  auto skipBlanks = [&] {
    while (i < text.size() && text[i] == ' ') ++i;
  };
  // The bound is tested first, so asking about the place after the last character is allowed. The
  // cast is needed because std::isdigit is undefined for negative char values.
  auto isDigit = [&](std::size_t at) { return at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); };
  skipBlanks();
  if (i == text.size()) return CheckResult::ok();
  if (text[i] == '-') {
    // The fault is what follows the sign, or the sign when nothing does.
    if (!isDigit(i + 1)) return CheckResult::badAt(i + 1 < text.size() ? i + 1 : i);
    ++i;
  }
  if (!isDigit(i)) return CheckResult::badAt(i);
  while (isDigit(i)) ++i;
  skipBlanks();
  return i == text.size() ? CheckResult::ok() : CheckResult::badAt(i);
}

bool FormatsDialog(config::Settings& settings) {
  return SettingsChangedBy(settings, [&] { RunFormatsDialog(settings); });
}

}  // namespace launch
