#pragma once
// The file list of the file dialog: the names of the filtered files, with
// incremental search (typing the beginning of a name focuses it).

#include "files/file_collection.h"
#include "ui/list_viewer.h"

namespace files {

class FileListBox : public ui::ListViewer {
 public:
  FileListBox(const ui::Rect& bounds, ui::ScrollBar* vScrollBar);

  // Shows files (not owned; null shows nothing).
  void newList(const FileSelection* files);
  // The focused record, or nullptr.
  const FileRecord* focusedRecord() const;

  std::string getText(int item, int maxLen) override;
  void draw(ui::DrawContext& dc) override;
  void handleEvent(ui::Event& event) override;
  void setState(std::uint16_t aState, bool enable) override;
  // Focusing an item tells the dialog (bcFileFocused); any focus change
  // but the search's own ends the search.
  void focusItem(int item) override;
  // A double click accepts the dialog (command OK).
  void selectItem(int item) override;

  // The number of bytes of the focused name the typed prefix matched.
  int searchPos = 0;

 private:
  void announce();
  // Handles one typed character (or Backspace, ch == 0); true when the
  // key was used.
  bool search(char32_t ch, bool backspace);
  // The first item whose name begins with prefix (letters without regard
  // to case), or -1.
  int findPrefix(const std::string& prefix) const;

  const FileSelection* files_ = nullptr;
  bool searching_ = false;
};

}  // namespace files
