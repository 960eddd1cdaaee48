#pragma once
// The file dialog: a name line, a directory tree, the file list, the mask
// groups and an information pane, through which every command that opens,
// loads, saves or selects a file asks for its name.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "files/check_list.h"
#include "files/file_collection.h"
#include "ui/dialog.h"

namespace files {

class DirTreeList;
class FileInfoPane;
class FileListBox;
class FileNameLine;
class MaskCheckList;

// The flags word of a file dialog: which buttons it has, and whether
// accepting an existing file asks first.
enum FileDialogFlag : std::uint16_t {
  fdOKButton = 0x0001,       // "OK", cmOpenFile
  fdOpenButton = 0x0002,     // "Open", cmOpenFile (placed before OK)
  fdReplaceButton = 0x0004,  // "Replace", cmReplaceFile
  fdClearButton = 0x0008,    // "Clear", cmClearFile: accepts an empty name
  fdHelpButton = 0x0010,
  fdConfirmOverwrite = 0x8000,
};

class FileDialog : public ui::Dialog {
 public:
  // name: the initial name or mask (relative names lie in the current
  // directory); titleText and labelText: message texts; historyId: the
  // name line's history; groupText: the caller's mask-group check list,
  // into which the check states are written when the user accepts (null:
  // no groups).
  FileDialog(std::string_view name, int titleText, int labelText, std::uint16_t flags, std::uint8_t historyId,
             std::string* groupText);
  ~FileDialog() override;

  void handleEvent(ui::Event& event) override;
  // Accepting a name that is not a file name (a directory, a mask, a path
  // that does not exist) navigates there instead and keeps the dialog open.
  bool valid(std::uint16_t command) override;

  // The record is a NUL-terminated name of up to kNameLineLength bytes:
  // the full path of the chosen name. Set-data does nothing.
  std::size_t dataSize() override;
  void getData(void* rec) override;
  void setData(const void*) override {}
  // The full path in the name line (empty after the clear button).
  std::string chosenName() const;

  // Makes the directory of path current and, when path ends in a name
  // that is no directory, takes that name as the mask.
  void navigateTo(std::string_view path);
  // Lists the files of the current directory that match the mask or a
  // checked mask group.
  void filterFiles();

  // The mask typed or given last.
  std::string mask = "*.*";
  std::unique_ptr<FileCollection> allFiles;
  FileListBox* fileList = nullptr;
  ui::Label* fileLabel = nullptr;
  FileNameLine* nameLine = nullptr;
  DirTreeList* tree = nullptr;
  MaskCheckList* masks = nullptr;
  FileInfoPane* infoPane = nullptr;
  std::string* maskText = nullptr;

 private:
  void insertControls(int labelText, std::uint16_t flags, std::uint8_t historyId);
  void insertButtons(std::uint16_t flags);
  // Lets go of the listed files before allFiles changes.
  void dropFiles();
  void showMaskInNameLine();
  std::string location() const;
  // Asks before an existing file is overwritten; true to go on.
  bool confirmOverwrite();
  void accept(std::uint16_t command);

  std::string ownMaskText_;
  std::unique_ptr<CheckCollection> maskItems_;
  std::unique_ptr<FileSelection> shown_;
  bool confirmOverwrite_ = false;
  bool navigating_ = false;
};

// What a caller asks the file dialog for.
struct FileDialogRequest {
  std::string name;  // initial name or mask, e.g. "*.tex"
  int titleText = 0;
  int labelText = 0;
  std::uint16_t flags = fdOKButton;
  std::uint8_t historyId = 0;
  std::uint16_t helpContext = 0;
};

// Runs a file dialog modally on the desktop. The chosen full path (empty
// after the clear button), or nothing when the user cancelled; maskText
// carries the check states the user accepted.
std::optional<std::string> RunFileDialog(const FileDialogRequest& request, std::string& maskText);

}  // namespace files
