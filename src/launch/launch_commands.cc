#include "launch/launch_commands.h"

#include "config/command_numbers.h"
#include "editor/file_viewer.h"
#include "editor/log_window.h"
#include "editor/message_list.h"
#include "editor/outline.h"
#include "config/settings.h"
#include "launch/complete_build.h"
#include "launch/forward_search.h"
#include "launch/run_completion.h"
#include "launch/user_screen.h"
#include "logscan/scan_log.h"

namespace launch {

namespace {

void UserScreen(const config::CommandCall& call) { ShowUserScreen(call.app); }

// A run ended; when it was a step of a complete build, the build goes on.
void RunFinished(const config::CommandCall& call) {
  FinishRun(call.app, call.command, static_cast<int>(call.info));
  ContinueCompleteBuild(call.app, call.command, static_cast<int>(call.info));
  editor::RefreshMessageList();
  editor::RefreshOutline();
}

void MessageList(const config::CommandCall&) { editor::ShowMessageList(); }

void ShowInPreview(const config::CommandCall& call) { ForwardSearch(call.app); }

// Once a previewer is configured.
std::optional<bool> WhenPreviewerConfigured(ui::Application&) {
  return config::settings().ProgramSlots.at(config::kSlotPreviewer) != nullptr;
}

void Outline(const config::CommandCall&) { editor::ShowOutline(); }

void Typeset(const config::CommandCall& call) { TypesetCompletely(call.app); }

// Like F6: enabled once a TeX program is configured.
std::optional<bool> WhenTeXConfigured(ui::Application&) {
  const config::Settings& s = config::settings();
  const bool big = (s.UseBigTeX & 1) && s.ProgramSlots.at(config::kSlotBigTeXprg);
  return s.ProgramSlots.at(config::kSlotTeXprg) != nullptr || big;
}

void GotoMessage(const config::CommandCall&) { editor::ShowCurrentMessage(); }

using config::kMetafontJobBit;

constexpr config::CommandRow kLaunchCommands[] = {
    {config::cmUserScreen, UserScreen},
    {config::cmGotoMessage, GotoMessage},
    {config::cmTypesetCompletely, Typeset, WhenTeXConfigured, true},
    {config::cmMessageList, MessageList},
    {config::cmForwardSearch, ShowInPreview, WhenPreviewerConfigured, true},
    {config::cmOutline, Outline},
    // A run ended. The end of a shell run (cmShellFinished) is the shell's;
    // a METAFONT job run on its behalf is a run like the others.
    {config::cmFirstFinished, config::cmShellFinished - 1, RunFinished},
    {config::cmShellFinished + 1, config::cmLastFinished, RunFinished},
    {config::cmFirstFinished | kMetafontJobBit, config::cmLastFinished | kMetafontJobBit, RunFinished},
};

}  // namespace

void AddLaunchCommands(config::CommandTable& table) { table.add(kLaunchCommands); }

}  // namespace launch
