/*
 * Keeps a directory tree and an editable name line in step and makes the tree's choice the working
 * directory. Focus moves in the tree reach the line through a broadcast, while typed text reaches
 * the tree only when valid is asked about closing. The result is therefore read from the tree
 * alone, and before the dialog is deleted.
 */
#include "files/change_dir_dialog.h"

#include "config/command_numbers.h"
#include "config/message_box.h"
#include "config/message_texts.h"
#include "files/dir_tree.h"
#include "files/file_names.h"
#include "files/file_texts.h"
#include "platform/current_directory.h"
#include "platform/paths.h"
#include "ui/application.h"
#include "ui/desktop.h"
#include "ui/history.h"
#include "ui/scroll_bar.h"

namespace files {

namespace {

const ui::Rect kDialogBounds(16, 2, 64, 20);

std::string CurrentDirectoryPath() { return platform::FullPath(""); }

}  // namespace

ChangeDirDialog::ChangeDirDialog(std::uint16_t flags, std::uint8_t historyId)
    : ui::Dialog(kDialogBounds, config::GetText(kTextChangeDirTitle)) {
  options |= ui::ofCentered;
  helpCtx = kHelpChangeDir;
  dirLine = new DirNameLine(ui::Rect(3, 3, 30, 4));
  insert(dirLine);
  insert(new ui::Label(ui::Rect(2, 2, 22, 3), config::GetText(kTextDirectoryName), dirLine));
  insert(new ui::History(ui::Rect(30, 3, 33, 4), dirLine, historyId));
  auto* bar = new ui::ScrollBar(ui::Rect(32, 6, 33, 16));
  insert(bar);
  tree = new DirTreeList(ui::Rect(3, 6, 32, 16), bar);
  insert(tree);
  insert(new ui::Label(ui::Rect(2, 5, 22, 6), config::GetText(kTextDirectories), tree));
  insert(new ui::Button(ui::Rect(34, 6, 46, 8), config::GetText(kTextOK), ui::cmOK, ui::bfDefault));
  insert(new ui::Button(ui::Rect(34, 9, 46, 11), config::GetText(kTextCurrentDir), config::cmCurrentDir,
                        ui::bfNormal));
  if (flags & cdHelpButton)
    insert(new ui::Button(ui::Rect(34, 12, 46, 14), config::GetText(kTextHelp), ui::cmHelp, ui::bfNormal));
  // Filled only after dirLine exists, because the handler of bcDirFocused writes to it.
  buildTree(CurrentDirectoryPath());
  tree->select();
  drawView();
}

void ChangeDirDialog::buildTree(const std::string& path) { (void)BuildDirTree(path, *tree); }

void ChangeDirDialog::handleEvent(ui::Event& event) {
  // The base class goes first, so a command it has used up and cleared is not handled again below.
  ui::Dialog::handleEvent(event);
  if (event.what == ui::evCommand) {
    switch (event.message.command) {
      case config::cmEnterDir:
        buildTree(TreePath(*tree));
        clearEvent(event);
        break;
      case config::cmCurrentDir:
        buildTree(CurrentDirectoryPath());
        tree->select();
        clearEvent(event);
        break;
      default:
        break;
    }
    return;
  }
  if (event.what == ui::evBroadcast && event.message.command == config::bcDirFocused)
    dirLine->setName(TreePath(*tree));
}

bool ChangeDirDialog::valid(std::uint16_t command) {
  if (command == ui::cmCancel) return true;
  const std::string treePath = TreePath(*tree);
  const std::string typed = dirLine->name();
  // With the tree at /home/ and another directory typed, OK only moves the tree; once line and
  // tree agree, the next OK can close the dialog. A name that does not fit leaves the tree alone.
  if (typed != treePath) {
    const std::string resolved = ResolveTypedName(typed, treePath);
    if (config::NameFitsOrSay(resolved)) buildTree(resolved);
    return false;
  }
  return ui::Dialog::valid(command);
}

platform::Outcome ApplyChangeDir(const ChangeDirDialog& dialog) {
  std::string path = TreePath(*dialog.tree);
  // "/usr/lib/" becomes "/usr/lib", but the root "/" is kept, as it would otherwise turn empty.
  if (path.size() > 1 && path.back() == '/') path.pop_back();
  // An empty path counts as success and leaves the current directory unchanged.
  if (path.empty()) return platform::Outcome::success();
  return platform::ChangeDirectory(path);
}

bool RunChangeDirDialog(std::uint16_t flags, std::uint8_t historyId) {
  ui::Application* app = ui::Application::instance();
  if (!app || !app->desktop) return false;
  auto* dialog = new ChangeDirDialog(flags, historyId);
  // execView leaves the dialog alive, so the tree can still be read and both ways out must delete
  // it.
  const std::uint16_t result = app->desktop->execView(dialog);
  if (result == ui::cmCancel) {
    delete dialog;
    return false;
  }
  const std::string chosen = TreePath(*dialog->tree);
  const platform::Outcome changed = ApplyChangeDir(*dialog);
  delete dialog;
  if (!changed) config::ShowMessageBox(kTextCannotChangeDir, {chosen}, config::kErrorBox);
  // Also true after a failed change: the result tells only that the user did not cancel.
  return true;
}

}  // namespace files
