#pragma once
// The directory tree of the file dialogs: the levels of one path from the
// root down, then the subdirectories of its last level.
//
//   Drives
//   └┬/
//    └┬home
//     └┬ann
//      ├─book
//      └─letters

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_collection.h"
#include "ui/list_viewer.h"

namespace files {

// Item 0 is the root entry; items 1 ... curIdx are the levels of the
// current path (item 1 the drive "/"); the items after curIdx are the
// subdirectories of the current directory, or the drives at the root.
// While curIdx is -1 every insertion appends (the path levels keep their
// order); once it is set, an insertion goes in byte-wise order among the
// items after curIdx, and a name already there is refused.
class DirTreeCollection {
 public:
  explicit DirTreeCollection(std::string rootText);

  int count() const { return static_cast<int>(items_.size()); }
  // Item i, or an empty text outside the collection.
  const std::string& at(int i) const;
  // False when the name was refused as a duplicate child.
  bool insert(std::string name);

  int curIdx = -1;

 private:
  std::vector<std::string> items_;
};

// The list view of a directory tree. Enter or a double click enters the
// focused directory (cmEnterDir to the dialog, the focus stays here);
// focusing an entry broadcasts bcDirFocused.
class DirTreeList : public ui::ListViewer {
 public:
  DirTreeList(const ui::Rect& bounds, ui::ScrollBar* vScrollBar);

  // Shows tree (owned from now on) with its current directory focused.
  void newTree(std::unique_ptr<DirTreeCollection> tree);
  const DirTreeCollection* tree() const { return tree_.get(); }

  std::string getText(int item, int maxLen) override;
  void handleEvent(ui::Event& event) override;
  void selectItem(int item) override;
  void focusItem(int item) override;

 private:
  void enterDirectory();
  std::unique_ptr<DirTreeCollection> tree_;
};

// The directory of the focused entry, ending in "/": the path levels down
// to it, or the current path and the focused child. The root entry gives
// the empty path.
std::string TreePath(const DirTreeCollection& tree, int focused);
std::string TreePath(const DirTreeList& list);

// Item i as the tree shows it: indented by its depth, with the glyphs
// └┬ (a path level), ├─ (a child) or └─ (the last entry), cut to maxLen
// characters.
std::string TreeItemText(const DirTreeCollection& tree, int item, int maxLen);

// What BuildDirTree leaves: the files of the new current directory and the
// part of the path that named no directory (the name or mask at its end).
struct DirTreeResult {
  std::unique_ptr<FileCollection> files;
  std::string leftover;
};

// Builds the tree for an absolute path and gives it to list: the levels of
// the path as far as they are directories, then the subdirectories of the
// last one. A path without a drive gives the root entry and the drive. The
// leftover is empty when the path ends at a directory, otherwise the name
// and extension of the path.
DirTreeResult BuildDirTree(std::string_view path, DirTreeList& list);

}  // namespace files
