#pragma once
// The change-directory dialog: a directory line and a directory tree from
// which the user chooses the working directory.

#include <cstdint>
#include <string>

#include "files/file_name_line.h"
#include "platform/outcome.h"
#include "ui/dialog.h"

namespace files {

class DirTreeList;

enum ChangeDirFlag : std::uint16_t {
  cdHelpButton = 0x0001,
};

class ChangeDirDialog : public ui::Dialog {
 public:
  // Starts at the process's current directory; flags cdHelpButton adds a
  // help button.
  ChangeDirDialog(std::uint16_t flags, std::uint8_t historyId);

  void handleEvent(ui::Event& event) override;
  // A directory line that differs from the tree moves the tree there and
  // keeps the dialog open.
  bool valid(std::uint16_t command) override;

  DirNameLine* dirLine = nullptr;
  DirTreeList* tree = nullptr;

 private:
  void buildTree(const std::string& path);
};

// Makes the directory chosen in the dialog the process's current one.
platform::Outcome ApplyChangeDir(const ChangeDirDialog& dialog);

// Runs the dialog modally on the desktop and changes to the chosen
// directory; a change that fails is shown in an error box. False when the
// user cancelled.
bool RunChangeDirDialog(std::uint16_t flags, std::uint8_t historyId);

}  // namespace files
