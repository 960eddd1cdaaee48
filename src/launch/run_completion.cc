#include "launch/run_completion.h"

#include <string>

#include "config/command_numbers.h"
#include "config/text_numbers.h"
#include "editor/editor_hooks.h"
#include "editor/info_window.h"
#include "editor/log_window.h"
#include "editor/message_window.h"
#include "editor/window_services.h"
#include "launch/placeholders.h"
#include "launch/program_runner.h"
#include "launch/run_note.h"
#include "launch/user_screen.h"
#include "logscan/log_messages.h"
#include "logscan/scan_log.h"
#include "platform/file_operations.h"
#include "ui/application.h"
#include "ui/status_line.h"
#include "ui/history.h"

namespace launch {

namespace {

// The title index of ShowMessage for an error.
constexpr int kErrorTitle = 1;

// TeX's exit code for a run with warnings only: nothing to report.
constexpr int kTeXWarningsOnly = 1;

// The template of the METAFONT job file.
constexpr const char* kMetafontJobFile = "%sm";

bool IsTeXRun(int number) {
  return number == config::SlotCommand(config::kSlotTeXprg) || number == config::SlotCommand(config::kSlotBigTeXprg);
}

const config::ProgramEntry* Slot(int slot) { return config::settings().ProgramSlots.at(slot); }

// The error the user answered with E at TeX's prompt: the last message the
// scan found. It becomes the current message and its file the current
// file, and the editor opens at its line. True when the external editor's
// run was handed to the launcher.
bool EditAnsweredError() {
  logscan::LogState& log = logscan::logState();
  if (!log.EditRequested || log.MessageList.empty()) return false;
  log.CurrentMessage = static_cast<int>(log.MessageList.size()) - 1;
  const logscan::LogMessage& error = log.MessageList.back();
  PlaceholderContext& placeholders = placeholderContext();
  // A number that does not fit would name another line.
  if (error.SourceLine < 0 || !placeholders.errorLine.assign(std::to_string(error.SourceLine)))
    placeholders.errorLine = "";
  config::Settings& s = config::settings();
  const std::string& errorFile = log.SourceFiles.at(error.FileIndex);
  // The document that was typeset stays the one the programs run on: with
  // no main document chosen it becomes the main document, or the next run
  // would typeset the file that holds the error (and look for its log).
  if (s.MainFile.empty() && s.CurrentFile.view() != errorFile) s.MainFile = s.CurrentFile;
  // A name too long for the setting would, cut, name another file.
  const bool named = s.CurrentFile.assign(errorFile);
  if (!named) s.CurrentFile = "";
  editor::ShowInfoWindow(false);
  if (s.UseInternalEditor != 0) {
    editor::ShowCurrentMessage();
    return false;
  }
  return named && StartEditor(kCurrentFileLetter, false);
}

}  // namespace

const config::ProgramEntry* FinishedEntry(int number) {
  const config::Settings& s = config::settings();
  number &= ~config::kMetafontJobBit;
  if (number >= config::cmFirstFinished && number < config::cmFirstPrinterFinished)
    return s.ProgramSlots.at(number - config::cmFirstFinished);
  if (number >= config::cmFirstPrinterFinished && number < config::cmFirstToolFinished)
    return s.PrinterList.at(number - config::cmFirstPrinterFinished);
  if (number >= config::cmFirstToolFinished && number <= config::cmLastFinished)
    return s.ToolList.at(number - config::cmFirstToolFinished);
  return nullptr;
}

void FinishRun(ui::Application& app, int number, int exitCode) {
  const config::ProgramEntry* entry = FinishedEntry(number);
  const bool jobRun = (number & config::kMetafontJobBit) != 0;

  // The program wants its METAFONT job. The job's own exit code 8 starts
  // no further job: a job that keeps ending so would run for ever.
  if (!jobRun && entry != nullptr && (entry->Flags & kChainMetafontJob) && exitCode == kMetafontJobWanted) {
    const int jobNumber = (number | config::kMetafontJobBit) & 0xFFFF;
    if (RunProgram(Slot(config::kSlotMFjob), jobNumber) == RunOutcome::kHandedToLauncher) return;
  }

  // A job made for the program ended: its file goes, and the program runs
  // again when the job succeeded. What follows is about the job, and the
  // program's second run finishes as the job's slot: ending with 8 again,
  // it starts no further job, so program and job cannot take turns for
  // ever. That holds for a run through the launcher (the shell has ended
  // for it) and for one the daemon answered at once alike.
  if (jobRun) {
    platform::DeleteFile(ExpandPlaceholders(kMetafontJobFile));
    number = config::SlotCommand(config::kSlotMFjob);
    if (exitCode == 0 && RunProgram(entry, number) == RunOutcome::kHandedToLauncher) return;
    if (RunContext& run = installedRunContext(); run.memory)
      run.memory->set(launcher::kPendingCommand, static_cast<std::uint16_t>(number));
    entry = Slot(config::kSlotMFjob);
  }

  if (entry != nullptr && (entry->Flags & kShowOutputScreen)) ShowOutputScreen(app);

  // TeX wrote its log anew: what was found in the old one is gone (this
  // matters when the shell stayed, as it does after a daemon's run).
  if (IsTeXRun(number)) {
    logscan::ClearMessages();
    NoteTeXRun();
    if (app.statusLine) app.statusLine->drawView();
  }
  if (exitCode != 0 && IsTeXRun(number)) {
    if (exitCode == kTeXWarningsOnly) {
      exitCode = 0;
    } else {
      logscan::ScanTeXLog();
      if (EditAnsweredError()) return;
    }
  }

  if (exitCode != 0)
    editor::ShowMessage(kErrorTitle, config::kTextExitCode, {entry != nullptr ? entry->Name.str() : std::string(), exitCode});
}

bool RunSlot(int slot, int number) { return RunProgram(Slot(slot), number) == RunOutcome::kHandedToLauncher; }

bool StartEditor(char fileLetter, bool internal, const SlotRunner& runSlot) {
  PlaceholderContext& placeholders = placeholderContext();
  placeholders.editorFileName = std::string{'%', fileLetter};
  if (!internal) return runSlot(config::kSlotEditor, config::SlotCommand(config::kSlotEditor));
  // Without a file of that kind there is nothing to open.
  const std::string file = ExpandPlaceholders(placeholders.editorFileName.view());
  if (!file.empty()) editor::OpenEditor(file, true);
  return false;
}

void InstallLogAnalysisHooks() {
  logscan::ScanHooks& hooks = logscan::scanHooks();
  hooks.expandTemplate = [](std::string_view text) { return ExpandPlaceholders(text); };
  // One scan at a time: its wait window is closed before the next opens.
  static editor::MessageWindow* waitWindow = nullptr;
  hooks.showWaitWindow = [](const std::string& text, const std::string& caption) {
    waitWindow = editor::ShowWaitWindow(text, caption);
  };
  hooks.closeWaitWindow = [] {
    editor::CloseWaitWindow(waitWindow);
    waitWindow = nullptr;
  };
  hooks.fileOpened = [](const std::string& fullPath) {
    ui::historyBlock().add(logscan::kSourceFileHistory, fullPath);
  };
  editor::SetMessageStepHook(editor::StepMessage);
}

}  // namespace launch
