#include "config/config_commands.h"

#include <cstring>
#include <vector>

#include "config/command_numbers.h"
#include "config/config_reader.h"
#include "config/help_contexts.h"
#include "config/message_box.h"
#include "config/message_texts.h"
#include "platform/paths.h"
#include "platform/upcase.h"
#include "ui/application.h"
#include "ui/desktop.h"
#include "ui/dialog.h"
#include "ui/history.h"
#include "ui/input_line.h"

namespace config {

namespace {
constexpr int kNameLength = 79;
constexpr std::string_view kBaseConfig = "QUILLBOX.CFG";

bool IsBaseConfig(const std::string& name) {
  if (name.size() < kBaseConfig.size()) return false;
  return platform::UpCaseString(name.substr(name.size() - kBaseConfig.size())) == kBaseConfig;
}

// Mouse settings take effect only when handed to the terminal.
void LoadConfiguration(const CommandCall&) {
  if (!LoadConfigCommand()) return;
  if (const auto& refresh = InstalledConfigHooks().refreshDisplay) refresh();
}

constexpr CommandRow kConfigCommands[] = {
    {cmLoadConfig, LoadConfiguration},
};
}  // namespace

void LoadChosenConfig(const std::string& name) {
  std::string full = platform::FullPath(name);
  if (ReadConfig(full, !IsBaseConfig(full)))
    ShowMessageBox(kTextCannotOpen, {full}, kErrorBox);
}

bool LoadConfigCommand() {
  ui::Application* app = ui::Application::instance();
  if (!app || !app->desktop) return false;
  // A name dialog: the file, with the configuration-file history.
  ui::Rect r(0, 0, 50, 8);
  r.move((app->desktop->size.x - 50) / 2, (app->desktop->size.y - 8) / 2);
  auto* d = new ui::Dialog(r, GetText(kTextLoadConfigTitle));
  d->helpCtx = hcLoadConfig;
  auto* line = new ui::InputLine(ui::Rect(3, 3, 43, 4), kNameLength);
  d->insert(line);
  d->insert(new ui::History(ui::Rect(43, 3, 46, 4), line, kConfigHistory));
  d->insert(new ui::Label(ui::Rect(2, 2, 40, 3), GetText(kTextLoadConfigLabel), line));
  d->insert(new ui::Button(ui::Rect(12, 5, 24, 7), GetText(kTextOK), ui::cmOK, ui::bfDefault));
  d->insert(new ui::Button(ui::Rect(26, 5, 38, 7), GetText(kTextCancel), ui::cmCancel, ui::bfNormal));
  line->select();
  std::vector<char> name(kNameLength + 1, 0);
  std::memcpy(name.data(), "*.CFG", 5);
  if (app->executeDialog(d, name.data()) == ui::cmCancel) return false;
  std::string chosen(name.data(), strnlen(name.data(), kNameLength));
  if (chosen.empty()) return false;
  ui::historyBlock().add(kConfigHistory, chosen);
  LoadChosenConfig(chosen);
  return true;
}

void AddConfigCommands(CommandTable& table) { table.add(kConfigCommands); }

}  // namespace config
