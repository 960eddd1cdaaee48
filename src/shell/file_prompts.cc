#include "shell/file_prompts.h"

#include <optional>
#include <string>

#include "config/config_commands.h"
#include "config/config_reader.h"
#include "config/help_contexts.h"
#include "config/text_numbers.h"
#include "files/change_dir_dialog.h"
#include "files/file_dialog.h"
#include "launch/program_entry_dialog.h"
#include "shell/shell_commands.h"
#include "ui/history.h"

namespace shell {

namespace {

using config::CommandCall;
using config::CommandRow;

// The history list of directories.
constexpr std::uint8_t kDirectoryHistory = 102;

// The mask groups of the configuration dialog; the check states the user
// leaves are offered the next time.
std::string& ConfigMasks() {
  static std::string masks = "*.CFG;*.DSK;";
  return masks;
}

void LoadConfiguration(const CommandCall&) {
  const files::FileDialogRequest request{"*.CFG",
                                         config::kTextLoadConfigTitle,
                                         config::kTextLoadConfigLabel,
                                         files::fdOKButton | files::fdHelpButton,
                                         config::kConfigHistory,
                                         config::hcLoadConfig};
  std::optional<std::string> chosen = files::RunFileDialog(request, ConfigMasks());
  if (!chosen || chosen->empty()) return;
  // The full name, which names the same file from any directory.
  ui::historyBlock().add(config::kConfigHistory, *chosen);
  config::LoadChosenConfig(*chosen);
  // Mouse settings take effect only when handed to the terminal.
  if (const auto& refresh = config::InstalledConfigHooks().refreshDisplay) refresh();
}

void ChangeDirectory(const CommandCall&) { files::RunChangeDirDialog(files::cdHelpButton, kDirectoryHistory); }

std::optional<std::string> PickFile(const launch::FileBrowseRequest& request) {
  std::string masks = request.masks;
  return files::RunFileDialog({request.initialName, request.titleText, request.labelText, request.flags,
                               request.historyId, request.helpCtx},
                              masks);
}

constexpr CommandRow kFilePromptCommands[] = {
    {cmLoadConfig, LoadConfiguration},
    {cmChangeDir, ChangeDirectory},
};

}  // namespace

void InstallFilePicker() { launch::SetFileBrowser(PickFile); }
void RemoveFilePicker() { launch::SetFileBrowser(nullptr); }

void AddFilePromptCommands(config::CommandTable& table) { table.add(kFilePromptCommands); }

}  // namespace shell
