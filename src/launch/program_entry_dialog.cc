#include "launch/program_entry_dialog.h"

#include <memory>
#include <utility>

#include "config/help_contexts.h"
#include "config/message_texts.h"
#include "config/settings.h"
#include "launch/data_dialog.h"
#include "launch/entry_checks.h"
#include "launch/environments_dialog.h"
#include "launch/list_edit_dialog.h"
#include "launch/placeholders.h"
#include "platform/command_words.h"
#include "setup/checked_input_line.h"
#include "setup/dialog_controls.h"

namespace launch {

namespace {

using setup::CheckedInputLine;
using setup::CheckResult;
using ui::Rect;

using config::kTextProgramEntry;
using config::kTextProgramEntryName;
using config::kTextProgram;
using config::kTextCmdLine;
using config::kTextLogfile;
using config::kTextEnvironment;
using config::kTextFlags;
using config::kTextWorkDir;
using config::kTextDelete;
// The check boxes of Flags bits 0 to 3: output screen, command
// interpreter, METAFONT job on exit code 8, daemon.
constexpr int kFlagTexts[] = {357, 391, 392, 393};

using config::kHelpProgramEntry;
using config::kHelpProgramEntryName;
using config::kHelpProgram;
using config::kHelpCmdLine;
using config::kHelpLogfile;
using config::kHelpWorkDir;
using config::kHelpEnvironment;
using config::kHelpFlags;

constexpr int kNameLength = 19;
constexpr int kPathLength = config::kPathLineLength;
constexpr int kEnvironmentNameLength = 15;

// The program picker's file dialog.
using config::kTextSelectProgram;
using config::kTextOpenFileLabel;
constexpr std::uint16_t kBrowseFlags = 0x0011;
constexpr std::uint8_t kProgramHistory = 102;
// Programs have no extension here: every file is offered.
constexpr const char* kProgramMasks = "*;";
using config::kHelpBrowseProgram;

FileBrowser& fileBrowser() {
  // Built on first use, so it exists however early SetFileBrowser is called, and it starts out
  // empty.
  static FileBrowser browser;
  return browser;
}

// The ChangedPrograms bit of an entry.
std::uint16_t ProgramChange(const config::ProgramEntry& entry, std::uint16_t changedSection) {
  // A nonzero Kind serves directly as the bit. An entry with Kind 0 takes its bit from the list it
  // is edited in, printers or tools. For another section the result is 0, which leaves
  // ChangedPrograms as it was when combined with it.
  if (entry.Kind != 0) return entry.Kind;
  if (changedSection == config::kChangedPrograms) return config::kKindPrinter;
  if (changedSection == config::kChangedTools) return config::kKindTool;
  return 0;
}

// Picks an environment from the environments dialog, focused on the one
// the field names.
bool PickEnvironment(config::Settings& settings, std::string& text) {
  // The list is read only after the dialog has returned, because the user may have edited it
  // there. An index without an entry counts as no choice and leaves the text untouched.
  int chosen = EnvironmentsDialog(settings, config::FindEntry(settings.EnvironmentList, text));
  const config::EnvironmentEntry* entry = settings.EnvironmentList.at(chosen);
  if (!entry) return false;
  text = entry->Name.str();
  return true;
}

}  // namespace

ui::Command ProgramEntryDialog(config::Settings& settings, int mode, config::ProgramEntry& entry,
                               std::uint16_t changedSection) {
  DataDialog d(ui::Point{49, 18}, EntryDialogTitle(mode, kTextProgramEntry));
  d.helpCtx = kHelpProgramEntry;

  auto* name = setup::InsertLabelled(d, new CheckedInputLine(Rect(14, 2, 47, 3), kNameLength, setup::CheckEntryName),
                                     kHelpProgramEntryName, kTextProgramEntryName, Rect(1, 2, 14, 3));
  auto* program = new CheckedInputLine(Rect(14, 3, 47, 4), kPathLength, {}, BrowseProgramFile);
  setup::InsertLabelled(d, program, kHelpProgram, kTextProgram, Rect(1, 3, 14, 4));
  auto* cmdLine = setup::InsertLabelled(d, new ui::InputLine(Rect(14, 4, 47, 5), kPathLength), kHelpCmdLine,
                                        kTextCmdLine, Rect(1, 4, 14, 5));
  auto* logfile = setup::InsertLabelled(d, new ui::InputLine(Rect(14, 5, 47, 6), kPathLength), kHelpLogfile,
                                        kTextLogfile, Rect(1, 5, 14, 6));
  auto* workDir = setup::InsertLabelled(d, new ui::InputLine(Rect(14, 6, 47, 7), kPathLength), kHelpWorkDir,
                                        kTextWorkDir, Rect(1, 6, 14, 7));
  auto* environment = setup::InsertLabelled(
      d,
      new CheckedInputLine(
          Rect(20, 7, 47, 8), kEnvironmentNameLength,
          [&settings](std::string& text) { return CheckEnvironmentName(text, settings); },
          [&settings](std::string& text) { return PickEnvironment(settings, text); }),
      kHelpEnvironment, kTextEnvironment, Rect(1, 7, 14, 8));
  std::vector<std::string> flagItems;
  for (int text : kFlagTexts) flagItems.push_back(config::GetText(text));
  auto* flags = setup::InsertLabelled(d, new ui::CheckBoxes(Rect(2, 10, 32, 16), flagItems), kHelpFlags,
                                      kTextFlags, Rect(1, 9, 32, 10));
  // An entry that runs its command line through the command interpreter
  // needs no program of its own.
  program->checkFunc = [&settings, flags](std::string& text) {
    if (platform::TrimBlanks(text).empty() && RunsWithoutProgram(flags->value)) {
      text.clear();
      return CheckResult::ok();
    }
    return CheckProgramFile(text, settings);
  };

  setup::InsertOKButton(d, Rect(35, 9, 47, 11));
  setup::InsertResetButton(d, Rect(35, 11, 47, 13));
  setup::InsertButton(d, Rect(35, 13, 47, 15), kTextDelete, kDeleteEntry);
  setup::InsertCancelButton(d, Rect(35, 15, 47, 17));
  name->select();

  d.bindText(name, entry.Name);
  d.bindText(program, entry.Program);
  d.bindText(cmdLine, entry.CmdLine);
  d.bindText(logfile, entry.Logfile);
  d.bindText(workDir, entry.WorkDir);
  d.bindText(environment, entry.Environment);
  d.bindNumber(flags, entry.Flags);

  ui::Command result = ExecDataDialog(d);
  if (result == ui::cmOK) {
    settings.ChangedSections |= changedSection;
    settings.ChangedPrograms |= ProgramChange(entry, changedSection);
  }
  return result;
}

// Replaces the browser for all later calls; an empty one turns browsing off again.
void SetFileBrowser(FileBrowser browser) { fileBrowser() = std::move(browser); }

bool BrowseProgramFile(std::string& text) {
  // Calling an empty std::function would throw, so a missing browser is treated like a cancelled
  // one.
  if (!fileBrowser()) return false;
  FileBrowseRequest request;
  // The field may hold placeholders, so the browser is given the expanded text as its starting
  // name. The field itself keeps the template unless a file is chosen, which then replaces it
  // whole.
  request.initialName = ExpandPlaceholders(text, CheckContext(config::settings()));
  request.titleText = kTextSelectProgram;
  request.labelText = kTextOpenFileLabel;
  request.flags = kBrowseFlags;
  request.historyId = kProgramHistory;
  request.masks = kProgramMasks;
  request.helpCtx = kHelpBrowseProgram;
  std::optional<std::string> chosen = fileBrowser()(request);
  if (!chosen) return false;
  text = *chosen;
  return true;
}

}  // namespace launch
