/*
 * Runs a dialog with two file fields and, after OK, loads the named message file at once. When the
 * load fails, the earlier message file name is put back, while the chosen help file stays.
 */
#include "launch/language_dialog.h"

#include "config/help_contexts.h"
#include "config/message_box.h"
#include "config/message_texts.h"
#include "launch/data_dialog.h"
#include "launch/entry_checks.h"
#include "launch/program_entry_dialog.h"
#include "launch/settings_change.h"
#include "setup/checked_input_line.h"
#include "setup/dialog_controls.h"

namespace launch {

namespace {

using ui::Rect;

using config::kTextLanguage;
using config::kTextMessageFile;
using config::kTextHelpFile;
using config::hcLanguage;
constexpr int kPathLength = config::kPathLineLength;

void RunLanguageDialog(config::Settings& s) {
  DataDialog d(ui::Point{49, 11}, config::GetText(kTextLanguage));
  d.helpCtx = hcLanguage;
  auto fileCheck = [&s](std::string& text) { return CheckExistingFile(text, s); };
  auto* textfile = new setup::CheckedInputLine(Rect(2, 3, 46, 4), kPathLength, fileCheck, BrowseProgramFile);
  d.insert(textfile);
  d.insert(new ui::Label(Rect(1, 2, 22, 3), config::GetText(kTextMessageFile), textfile));
  auto* helpfile = new setup::CheckedInputLine(Rect(2, 6, 46, 7), kPathLength, fileCheck, BrowseProgramFile);
  d.insert(helpfile);
  d.insert(new ui::Label(Rect(1, 5, 22, 6), config::GetText(kTextHelpFile), helpfile));
  setup::InsertOKResetCancel(d, Rect(7, 8, 19, 10), Rect(21, 8, 33, 10), Rect(35, 8, 47, 10));
  textfile->select();
  d.bindText(textfile, s.Textfile);
  d.bindText(helpfile, s.Helpfile);
  // Has to be copied before the dialog runs, since OK overwrites s.Textfile through the binding.
  const std::string inUse = s.Textfile.str();
  if (ExecDataDialog(d) != ui::cmOK) return;
  // Marked before the load, so the mark stays when the message file is refused; the help file may
  // have changed all the same.
  s.ChangedSections |= config::kChangedLanguage;
  // Loads after every OK, even with an unchanged name. The answer is 0 on success, otherwise the
  // number of the text that reports the failure.
  const int failure = config::LoadTextFile(s.Textfile.str(), config::TextFileDemand::kComplete);
  if (failure == 0) return;
  // The texts in use stay, and so does the name that stands for them: it
  // goes into the desktop file and the configuration.
  const std::string refused = s.Textfile.str();
  s.Textfile = inUse;
  // Only this text takes the file name as an argument; the other failures are shown by their
  // number alone.
  if (failure == config::kTextIncompleteTextFile)
    config::ShowMessageBox(config::kTextTextFileRefused, {refused}, config::kNoticeBox);
  else
    config::ShowMessageBox(failure, {}, config::kNoticeBox);
}

}  // namespace

bool LanguageDialog(config::Settings& settings) {
  return SettingsChangedBy(settings, [&] { RunLanguageDialog(settings); });
}

}  // namespace launch
