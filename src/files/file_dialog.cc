/*
 * Joins a name line, a directory tree, a file list, mask groups and an information pane into a
 * dialog that yields one path. Navigating rebuilds the tree and reads the directory into allFiles;
 * filtering then picks the records that the masks match into shown_. The views report through
 * broadcasts and commands, which handleEvent turns into navigation, filtering or acceptance.
 * Records are shared by plain pointer: shown_ points into allFiles, and the list and the pane hold
 * pointers to these, so dropFiles must run before allFiles is replaced.
 */
#include "files/file_dialog.h"

#include <cstring>

#include "config/command_numbers.h"
#include "config/message_box.h"
#include "config/message_texts.h"
#include "config/settings.h"
#include "files/dir_tree.h"
#include "files/file_info_pane.h"
#include "files/file_list_box.h"
#include "files/file_name_line.h"
#include "files/file_names.h"
#include "files/file_texts.h"
#include "files/mask_check_list.h"
#include "files/mask_list.h"
#include "platform/paths.h"
#include "ui/application.h"
#include "ui/desktop.h"
#include "ui/history.h"
#include "ui/scroll_bar.h"

namespace files {

namespace {

const ui::Rect kDialogBounds(9, 1, 73, 22);

// One optional button of the flags word.
struct ButtonSpec {
  std::uint16_t flag;
  int text;
  ui::Command command;
};

// The accepting buttons, in the order they stand; the first one present is
// the default button.
constexpr ButtonSpec kAcceptingButtons[] = {
    {fdOpenButton, kTextOpen, config::cmOpenFile},
    {fdOKButton, kTextOK, config::cmOpenFile},
    {fdReplaceButton, kTextReplace, config::cmReplaceFile},
    {fdClearButton, kTextClear, config::cmClearFile},
};

constexpr int kButtonTop = 18;
constexpr int kFirstButtonLeft = 2;
constexpr int kButtonWidth = 12;
// Two cells stay free between buttons: the first three begin at columns 2, 16 and 30.
constexpr int kButtonStep = 14;

// Confirmation title with Yes, No and Cancel.
constexpr std::uint16_t kConfirmBox =
    config::mfYesButton | config::mfNoButton | config::mfCancelButton | 3;

bool IsAccepting(std::uint16_t command) {
  return command == config::cmOpenFile || command == config::cmReplaceFile || command == config::cmClearFile;
}

}  // namespace

// Without a groupText the dialog points maskText at its own empty string, so parsing the check
// list needs no null test.
FileDialog::FileDialog(std::string_view name, int titleText, int labelText, std::uint16_t flags,
                       std::uint8_t historyId, std::string* groupText)
    : ui::Dialog(kDialogBounds, config::GetText(titleText)),
      maskText(groupText ? groupText : &ownMaskText_),
      confirmOverwrite_((flags & fdConfirmOverwrite) != 0) {
  options |= ui::ofCentered;
  // The order matters: navigateTo uses the tree and the file list, and the filtering in it
  // dereferences maskItems_, so both the controls and the check list must be there first.
  insertControls(labelText, flags, historyId);
  maskItems_ = ParseCheckList(*maskText);
  masks->newList(maskItems_.get());
  navigateTo(platform::FullPath(name));
  // Navigating can focus a file and put its name in the line; the dialog is to open with the mask
  // there.
  showMaskInNameLine();
  nameLine->select();
}

FileDialog::~FileDialog() {
  // The views go with the group, after these members: they must not be
  // left pointing at freed lists.
  dropFiles();
  masks->newList(nullptr);
}

// The group owns the views once they are inserted; the pointers kept in the members only refer to
// them. A label, history or list takes a pointer to its partner view, so that partner is created
// first.
void FileDialog::insertControls(int labelText, std::uint16_t flags, std::uint8_t historyId) {
  nameLine = new FileNameLine(ui::Rect(14, 2, 58, 3));
  nameLine->helpCtx = kHelpNameLine;
  insert(nameLine);
  insert(new ui::Label(ui::Rect(1, 2, 14, 3), config::GetText(labelText), nameLine));
  insert(new ui::History(ui::Rect(58, 2, 61, 3), nameLine, historyId));

  auto* treeBar = new ui::ScrollBar(ui::Rect(29, 8, 30, 17));
  insert(treeBar);
  tree = new DirTreeList(ui::Rect(2, 8, 29, 17), treeBar);
  tree->helpCtx = kHelpTree;
  insert(tree);
  insert(new ui::Label(ui::Rect(1, 7, 30, 8), config::GetText(kTextDirectories), tree));

  auto* fileBar = new ui::ScrollBar(ui::Rect(45, 8, 46, 17));
  insert(fileBar);
  fileList = new FileListBox(ui::Rect(31, 8, 45, 17), fileBar);
  fileList->helpCtx = kHelpFileList;
  insert(fileList);
  fileLabel = new ui::Label(ui::Rect(30, 7, 45, 8), config::GetText(kTextFiles), fileList);
  insert(fileLabel);

  auto* maskBar = new ui::ScrollBar(ui::Rect(61, 8, 62, 17));
  insert(maskBar);
  masks = new MaskCheckList(ui::Rect(47, 8, 61, 17), maskBar);
  masks->helpCtx = kHelpMasks;
  insert(masks);
  insert(new ui::Label(ui::Rect(46, 7, 62, 8), config::GetText(kTextFileTypes), masks));

  insertButtons(flags);

  // The pane gets its first line through this callback. location dereferences maskItems_, which is
  // still null at this point, so the callback must not be called before the constructor has parsed
  // the check list.
  infoPane = new FileInfoPane(ui::Rect(1, 4, 63, 6), [this] { return location(); });
  insert(infoPane);
}

void FileDialog::insertButtons(std::uint16_t flags) {
  int left = kFirstButtonLeft;
  auto add = [&](int text, ui::Command command, std::uint8_t buttonFlags) {
    insert(new ui::Button(ui::Rect(left, kButtonTop, left + kButtonWidth, kButtonTop + 2), config::GetText(text),
                          command, buttonFlags));
    left += kButtonStep;
  };
  // The first accepting button present becomes the default. With the flags for Open and Replace,
  // Open stands at column 2 as the default, Replace at 16 and Cancel at 30.
  bool haveDefault = false;
  for (const ButtonSpec& button : kAcceptingButtons) {
    if (!(flags & button.flag)) continue;
    add(button.text, button.command, haveDefault ? ui::bfNormal : ui::bfDefault);
    haveDefault = true;
  }
  add(kTextCancel, ui::cmCancel, ui::bfNormal);
  if (flags & fdHelpButton) add(kTextHelp, ui::cmHelp, ui::bfNormal);
}

std::string FileDialog::location() const {
  // The braces hold the same text that filterFiles builds its mask list from.
  return TreePath(*tree) + "{" + mask + CheckedItemsText(*maskItems_) + "}";
}

void FileDialog::dropFiles() {
  // From the users to the owner: first the views let go, then the selection is freed, and last the
  // records it points to.
  fileList->newList(nullptr);
  infoPane->forget();
  shown_.reset();
  allFiles.reset();
}

void FileDialog::showMaskInNameLine() { nameLine->setName(TreePath(*tree) + mask); }

void FileDialog::navigateTo(std::string_view path) {
  // Building the tree focuses an entry, which can send bcDirFocused back to this dialog. The flag
  // keeps that handler from dropping and filtering files in the middle of the navigation.
  navigating_ = true;
  dropFiles();
  DirTreeResult result = BuildDirTree(path, *tree);
  if (!result.leftover.empty()) mask = std::move(result.leftover);
  // The tree showed its directory with the mask it had; a file focused
  // in the new list takes the line over again.
  showMaskInNameLine();
  allFiles = std::move(result.files);
  filterFiles();
  navigating_ = false;
  // filterFiles has just disabled the list if nothing matched; the tree takes the focus in that
  // case.
  if (fileList->getState(ui::sfDisabled))
    tree->select();
  else
    fileList->select();
}

void FileDialog::filterFiles() {
  const MaskList maskList(mask + CheckedItemsText(*maskItems_));
  auto selection = std::make_unique<FileSelection>();
  if (allFiles)
    for (const FileRecord& record : *allFiles)
      if (maskList.matches(record.name)) selection->add(record);
  // The list must switch to the new selection before the assignment to shown_ frees the old one.
  // Moving the unique_ptr leaves the object where it is, so the pointer given to the list stays
  // good.
  fileList->newList(selection.get());
  shown_ = std::move(selection);
  fileList->setState(ui::sfDisabled, shown_->empty());
}

bool FileDialog::confirmOverwrite() {
  const std::string name = ResolveTypedName(nameLine->name(), TreePath(*tree));
  if (FileMissing(name)) return true;
  // No and Cancel both count as a refusal, and the dialog stays open.
  return config::ShowMessageBox(kTextOverwrite, {name}, kConfirmBox) == ui::cmYes;
}

void FileDialog::accept(std::uint16_t command) {
  if (command == config::cmClearFile) nameLine->setName("");
  // Only cmOpenFile asks; the replace and clear commands go straight on. A refusal returns before
  // the check states are stored.
  if (confirmOverwrite_ && command == config::cmOpenFile && !confirmOverwrite()) return;
  StoreCheckList(*maskItems_);
  endModal(command);
}

void FileDialog::handleEvent(ui::Event& event) {
  // A button records the name line in its history before the dialog sees
  // the command: a name typed relative to the tree goes there whole, so
  // that it names the same file when chosen from another directory.
  if (event.what == ui::evBroadcast && event.message.command == ui::cmRecordHistory && !nameLine->name().empty())
    nameLine->setName(ResolveTypedName(nameLine->name(), TreePath(*tree)));
  // A double click in the list accepts its file; like OK, it asks first
  // when that would overwrite an existing file.
  if (event.what == ui::evCommand && event.message.command == ui::cmOK && event.message.infoPtr == fileList &&
      confirmOverwrite_ && !confirmOverwrite()) {
    clearEvent(event);
    return;
  }
  // The views and the base class see the event first. Its kind is tested afresh afterwards, since
  // whoever used the event may have cleared it.
  ui::Dialog::handleEvent(event);
  if (event.what == ui::evCommand) {
    const std::uint16_t command = event.message.command;
    if (IsAccepting(command) && getState(ui::sfModal)) {
      clearEvent(event);
      accept(command);
    } else if (command == config::cmEnterDir) {
      clearEvent(event);
      // The path is built as a separate string before navigateTo replaces the collection it came
      // from.
      navigateTo(TreePath(*tree));
    }
    return;
  }
  if (event.what != ui::evBroadcast) return;
  switch (event.message.command) {
    case config::bcFileFocused:
      if (auto* record = static_cast<const FileRecord*>(event.message.infoPtr))
        nameLine->setName(TreePath(*tree) + record->name);
      break;
    case config::bcMasksChanged:
      // Filtering can focus the first match and write its name into the line, so the mask is shown
      // after it.
      filterFiles();
      showMaskInNameLine();
      break;
    case config::bcDirFocused:
      showMaskInNameLine();
      if (navigating_) break;
      // The listed files belong to the directory left behind. Unless the setting asks for reading
      // while moving, allFiles stays null, and filterFiles shows an empty, disabled list until the
      // directory is entered. The null argument below skips collecting subdirectories, which only
      // a rebuilt tree needs.
      dropFiles();
      if (config::settings().EditorFlags & config::kEditorReadFilesWhileMoving)
        allFiles = ReadDirectory(TreePath(*tree), nullptr);
      filterFiles();
      break;
    default:
      break;
  }
}

bool FileDialog::valid(std::uint16_t command) {
  // The clear command is left out because its name is empty on purpose.
  if (command == config::cmOpenFile || command == config::cmReplaceFile) {
    const std::string name = ResolveTypedName(nameLine->name(), TreePath(*tree));
    // Cut to the line's length, the name would be another one.
    if (!config::NameFitsOrSay(name)) return false;
    // The resolved name replaces the typed one because chosenName and getData read the line
    // itself: "a.tex" typed while the tree is at "/home/ann/" becomes "/home/ann/a.tex".
    nameLine->setName(name);
    if (!IsValidFileName(name)) {
      navigateTo(name);
      return false;
    }
  }
  return ui::Dialog::valid(command);
}

std::string FileDialog::chosenName() const { return nameLine->name(); }

std::size_t FileDialog::dataSize() { return kNameLineLength + 1; }

void FileDialog::getData(void* rec) {
  auto* out = static_cast<char*>(rec);
  std::memset(out, 0, dataSize());
  const std::string name = chosenName();
  // At most kNameLineLength bytes are copied into a zeroed record one byte longer, so the
  // terminating NUL is there even for a name of full length.
  std::memcpy(out, name.data(), std::min<std::size_t>(name.size(), kNameLineLength));
}

std::optional<std::string> RunFileDialog(const FileDialogRequest& request, std::string& maskText) {
  ui::Application* app = ui::Application::instance();
  if (!app || !app->desktop) return std::nullopt;
  auto* dialog = new FileDialog(request.name, request.titleText, request.labelText, request.flags,
                                request.historyId, &maskText);
  dialog->helpCtx = request.helpContext;
  const std::uint16_t result = app->desktop->execView(dialog);
  std::optional<std::string> chosen;
  // The name is read before the dialog and its name line are deleted. After the clear button the
  // result holds an empty string, which differs from the nullopt of a cancelled dialog.
  if (result != ui::cmCancel) chosen = dialog->chosenName();
  delete dialog;
  return chosen;
}

}  // namespace files
