/*
 * Turns an absolute path into a flat list of tree rows and shows them in a list view. BuildDirTree
 * walks the path while curIdx is -1, so the levels append in path order, then sets curIdx and
 * inserts the subdirectories, which are sorted from that point on. TreePath turns a row back into
 * a directory path and TreeItemText into its indented line. DirTreeList owns the finished
 * collection and reports focus moves to its owner by broadcast and Enter by command.
 */
#include "files/dir_tree.h"

#include <algorithm>

#include "config/command_numbers.h"
#include "config/message_texts.h"
#include "files/file_texts.h"
#include "platform/current_directory.h"
#include "platform/file_info.h"
#include "platform/paths.h"
#include "ui/char_width.h"
#include "ui/group.h"
#include "ui/screen.h"

namespace files {

namespace {

constexpr char kSeparator = '/';
// The text of the single drive's tree entry.
constexpr std::string_view kDriveEntry = "/";

constexpr std::u32string_view kPathLevelGlyphs = U"└┬";
constexpr std::u32string_view kChildGlyphs = U"├─";
constexpr std::u32string_view kLastGlyphs = U"└─";

// A level of the tree ends in the separator only when it is the drive.
void AppendLevel(std::string& path, const std::string& level) {
  path += level;
  if (path.empty() || path.back() != kSeparator) path += kSeparator;
}

bool IsLinkName(std::string_view component) { return component == "." || component == ".."; }

// Adds the directories of path below the drive as path levels; returns the
// first component that is not a directory (empty when the path ended).
std::string WalkPath(const std::string& path, DirTreeCollection& tree) {
  std::size_t start = 1;  // after the drive's separator
  // The path must end in the separator, which BuildDirTree sees to; without it find would give
  // npos and end + 1 would wrap to 0. For "/home/ann/" the first round takes "home" and tests
  // "/home", the next takes "ann" and tests "/home/ann".
  while (start < path.size()) {
    const std::size_t end = path.find(kSeparator, start);
    std::string component = path.substr(start, end - start);
    if (component.empty() || IsLinkName(component)) return component;
    if (!platform::DirectoryExists(path.substr(0, end))) return component;
    tree.insert(std::move(component));
    start = end + 1;
  }
  return std::string();
}

}  // namespace

// ---------------------------------------------------------------- DirTreeCollection

DirTreeCollection::DirTreeCollection(std::string rootText) { items_.push_back(std::move(rootText)); }

const std::string& DirTreeCollection::at(int i) const {
  // Static, because a reference to it is returned.
  static const std::string kNone;
  return i >= 0 && i < count() ? items_[i] : kNone;
}

bool DirTreeCollection::insert(std::string name) {
  if (curIdx < 0) {
    items_.push_back(std::move(name));
    return true;
  }
  // The search leaves out the path levels, which need not be in sorted order. The minimum keeps
  // the start within the vector even if curIdx lies past the last item.
  auto first = items_.begin() + std::min(curIdx + 1, count());
  auto at = std::lower_bound(first, items_.end(), name);
  if (at != items_.end() && *at == name) return false;
  items_.insert(at, std::move(name));
  return true;
}

// ---------------------------------------------------------------- TreePath

std::string TreePath(const DirTreeCollection& tree, int focused) {
  std::string path;
  // With the items Drives, /, home, ann, book and curIdx 3, focusing 2 gives "/home/", and
  // focusing 4 gives the three levels and the child, "/home/ann/book/".
  const int levels = std::min(tree.curIdx, focused);
  for (int i = 1; i <= levels; ++i) AppendLevel(path, tree.at(i));
  if (focused > tree.curIdx && focused > 0) AppendLevel(path, tree.at(focused));
  return path;
}

std::string TreePath(const DirTreeList& list) {
  return list.tree() ? TreePath(*list.tree(), list.focused) : std::string();
}

std::string TreeItemText(const DirTreeCollection& tree, int item, int maxLen) {
  if (item < 0 || item >= tree.count() || maxLen <= 0) return std::string();
  // A path level is indented by its own index, a child by curIdx + 1: with curIdx 3, item 2 gets
  // two blanks, and items 4 and 9 get four each.
  std::u32string text(static_cast<std::size_t>(std::min(tree.curIdx + 1, item)), U' ');
  if (item > 0) {
    // The last entry is tested first, so a current directory without subdirectories gets the
    // closing glyphs and not a branch leading down to nothing.
    if (item == tree.count() - 1)
      text += kLastGlyphs;
    else if (item <= tree.curIdx)
      text += kPathLevelGlyphs;
    else
      text += kChildGlyphs;
  }
  text += ui::decodeUtf8(tree.at(item));
  text.resize(ui::CharsInCells(text, 0, maxLen));
  std::string out;
  for (char32_t c : text) ui::appendUtf8(out, c);
  return out;
}

// ---------------------------------------------------------------- BuildDirTree

DirTreeResult BuildDirTree(std::string_view path, DirTreeList& list) {
  std::string walked(path);
  auto tree = std::make_unique<DirTreeCollection>(config::GetText(kTextDrives));
  if (walked.empty() || walked.back() != kSeparator) walked += kSeparator;

  std::string failed;
  if (!path.empty() && platform::DriveExists(path.front())) {
    tree->insert(std::string(kDriveEntry));
    failed = WalkPath(walked, *tree);
  }
  // This has to come between the walk and the children: it makes insert start sorting. If the walk
  // added nothing, curIdx is 0 and the drive goes in as a child of the root entry.
  tree->curIdx = tree->count() - 1;
  if (tree->count() == 1) tree->insert(std::string(kDriveEntry));

  std::vector<std::string> children;
  DirTreeResult result;
  // At the root entry TreePath is empty, and ReadDirectory then returns no files and no children.
  result.files = ReadDirectory(TreePath(*tree, tree->curIdx), &children);
  for (std::string& child : children) tree->insert(std::move(child));
  list.newTree(std::move(tree));

  if (!failed.empty()) {
    // The leftover comes from the end of the whole path, not from the component that failed:
    // "/home/none/a.tex" leaves "a.tex" even if "none" is what stopped the walk.
    const platform::PathParts parts = platform::SplitPath(path);
    result.leftover = parts.name + parts.extension;
  }
  return result;
}

// ---------------------------------------------------------------- DirTreeList

DirTreeList::DirTreeList(const ui::Rect& bounds, ui::ScrollBar* vScrollBar)
    : ui::ListViewer(bounds, 1, nullptr, vScrollBar) {
  handleSpace = false;
}

void DirTreeList::newTree(std::unique_ptr<DirTreeCollection> tree) {
  // The new collection is in place before the range and focus change, since text and path lookups
  // made on the way read tree_.
  tree_ = std::move(tree);
  topItem = 0;
  setRange(tree_ ? tree_->count() : 0);
  if (tree_) focusItemNum(std::max(0, tree_->curIdx));
  drawView();
}

std::string DirTreeList::getText(int item, int maxLen) {
  return tree_ ? TreeItemText(*tree_, item, maxLen) : std::string();
}

void DirTreeList::focusItem(int item) {
  // The base class moves the focus first, so that a receiver of the broadcast that calls TreePath
  // gets the new directory.
  ui::ListViewer::focusItem(item);
  ui::message(owner, ui::evBroadcast, config::bcDirFocused, this);
}

void DirTreeList::enterDirectory() {
  if (owner) {
    // The owner handles the command before this call returns. The file dialog navigates in it,
    // which replaces tree_ and may select the file list; the select below brings the focus back
    // here.
    ui::Event enter = ui::Event::command(config::cmEnterDir, 0, this);
    owner->handleEvent(enter);
  }
  select();
}

void DirTreeList::selectItem(int) { enterDirectory(); }

void DirTreeList::handleEvent(ui::Event& event) {
  if (event.what == ui::evKeyDown && event.key.keyCode == ui::kbEnter) {
    enterDirectory();
    clearEvent(event);
    return;
  }
  ui::ListViewer::handleEvent(event);
}

}  // namespace files
