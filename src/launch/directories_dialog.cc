/*
 * Shows the directory settings as a list and edits them one at a time. A constant table ties each
 * list line to its name text, its field in the settings and its check, and the list items carry an
 * index into that table. Editing a line opens a small dialog whose input line is bound straight to
 * the settings field, so a value confirmed there is in the settings at once, before the list
 * dialog ends.
 */
#include "launch/directories_dialog.h"

#include <algorithm>

#include "config/help_contexts.h"
#include "config/message_texts.h"
#include "launch/data_dialog.h"
#include "launch/entry_checks.h"
#include "launch/list_edit_dialog.h"
#include "launch/settings_change.h"
#include "setup/checked_input_line.h"
#include "setup/dialog_controls.h"
#include "ui/group.h"

namespace launch {

namespace {

using ui::Rect;

using config::kTextDirectoriesTitle;
using config::kTextDirectory;
using config::hcDirectories;
constexpr int kPathLength = config::kPathLineLength;

// The settings in the order the dialog lists them, with their names and
// the check of their values: TeX's search lists, and the one temporary
// directory.
struct DirectorySetting {
  int text;
  // A member pointer, so that one constant table serves whichever Settings object the dialog is
  // given.
  config::Path config::Settings::*setting;
  setup::CheckResult (*check)(std::string_view text, const config::Settings& settings);
};

constexpr DirectorySetting kDirectorySettings[] = {
    {78, &config::Settings::TeXDir, CheckDirList},          {79, &config::Settings::PathList, CheckDirList},
    {80, &config::Settings::TeXInputDirs, CheckDirList},    {81, &config::Settings::GraphicDirs, CheckDirList},
    {82, &config::Settings::TeXFontDirs, CheckDirList},     {83, &config::Settings::MetricDirs, CheckDirList},
    {84, &config::Settings::BibTeXDirs, CheckDirList},      {85, &config::Settings::BibStyleDirs, CheckDirList},
    {398, &config::Settings::IndexStyleDirs, CheckDirList}, {399, &config::Settings::TempDir, CheckTempDir},
};

// One line of the list: a setting's name and which setting it is.
struct DirectoryItem {
  platform::BoundedString<23> Name;
  // Index into kDirectorySettings; it must stay in range, since SettingOf and the checks use it
  // without a test.
  int setting = 0;
};

constexpr ListEditLayout kDirectoriesLayout{kTextDirectoriesTitle, kEditButton | kHelpButton, 25, kTextDirectoriesTitle,
                                            hcDirectories, 0};

constexpr ui::Point kDirectoryDialogSize{60, 7};

// A dialog of this size centred on the list dialog that opens it (where the
// user may have moved it), or at the top left when there is none.
Rect OverTheList(ui::Point size) {
  Rect bounds({0, 0}, size);
  // Called while the new dialog is being built, before it runs, so the modal group is still the
  // one that opens it.
  if (ui::Group* list = ui::modalGroup(); list != nullptr && list->owner != nullptr) {
    const Rect l = list->getBounds();
    // A list narrower than the dialog gives a negative offset: with the list at x 5 and 40 wide, a
    // dialog 60 wide would start at 5 - 10 = -5, and max holds it at 0.
    bounds.move(std::max(0, l.a.x + (l.width() - size.x) / 2), std::max(0, l.a.y + (l.height() - size.y) / 2));
  }
  return bounds;
}

config::Path& SettingOf(config::Settings& s, const DirectoryItem& item) {
  return s.*kDirectorySettings[item.setting].setting;
}

ui::Command DirectoryDialog(config::Settings& s, int mode, const DirectoryItem& item) {
  DataDialog d(OverTheList(kDirectoryDialogSize), EntryDialogTitle(mode, kTextDirectory));
  d.helpCtx = hcDirectories;
  auto* line = new setup::CheckedInputLine(Rect(21, 2, 58, 3), kPathLength,
                                           [&s, &item](std::string& text) {
                                             return kDirectorySettings[item.setting].check(text, s);
                                           });
  d.insert(line);
  d.insert(new ui::Label(Rect(1, 2, 21, 3), item.Name.str(), line));
  setup::InsertOKResetCancel(d, Rect(18, 4, 30, 6), Rect(32, 4, 44, 6), Rect(46, 4, 58, 6));
  line->select();
  config::Path& setting = SettingOf(s, item);
  d.bindText(line, setting);
  ui::Command result = ExecDataDialog(d);
  // Set on every OK, even when the text is the same as before; cancelling leaves the flag alone.
  if (result == ui::cmOK) s.ChangedSections |= config::kChangedDirectories;
  return result;
}

void RunDirectoriesDialog(config::Settings& s) {
  config::EntryList<DirectoryItem> items;
  for (int i = 0; i < static_cast<int>(std::size(kDirectorySettings)); ++i) {
    auto item = std::make_unique<DirectoryItem>();
    item->Name = config::GetText(kDirectorySettings[i].text);
    item->setting = i;
    items.append(std::move(item));
  }
  ListEditDialog<DirectoryItem> d(
      kDirectoriesLayout, items, [&s](int mode, DirectoryItem& item) { return DirectoryDialog(s, mode, item); },
      [&s](const DirectoryItem& item) {
        // Checks the value now in the settings, not a copy in the item, so the answer follows an
        // edit just made.
        return kDirectorySettings[item.setting].check(SettingOf(s, item).view(), s).valid;
      });
  // The result is not needed: confirmed edits are already stored, and cancelling the list takes
  // none of them back here.
  ExecDataDialog(d);
}

}  // namespace

bool DirectoriesDialog(config::Settings& settings) {
  return SettingsChangedBy(settings, [&] { RunDirectoriesDialog(settings); });
}

}  // namespace launch
