// The directory tree: which levels and children it holds for a path, the
// path of a focused entry, how entries are drawn, and what becomes of
// places that cannot be read.
#include "files/dir_tree.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "config/command_numbers.h"
#include "files_test_support.h"
#include "platform/paths.h"
#include "support/other_user.h"
#include "ui/group.h"

namespace files {
namespace {

using files_test::DialogTest;

// The path levels below the scratch directory and the children.
struct TreeShape {
  std::vector<std::string> levels;    // after the scratch directory
  std::vector<std::string> children;  // after the current level
  // The comparison covers both lists element by element, so a test on a shape also pins down the
  // order in which the children are sorted.
  friend bool operator==(const TreeShape&, const TreeShape&) = default;
};

class DirTreeTest : public DialogTest {
 protected:
  // The list must sit in a group before the tree is built, because focusing an entry is reported
  // to the owner.
  DirTreeTest() : owner_(ui::Rect(0, 0, 60, 20)) {
    list_ = new DirTreeList(ui::Rect(0, 0, 30, 10), nullptr);
    owner_.insert(list_);
  }

  // The scratch directory's own levels, from "/" down.
  int scratchDepth() const {
    // For "/tmp/x" the two slashes give 3, which is the index of "x" after "Drives", "/" and
    // "tmp". The count relies on a scratch path without a slash at its end.
    int depth = 1;
    for (char c : scratch_.path()) depth += c == '/';
    return depth;
  }

  TreeShape shape() const {
    const DirTreeCollection& tree = *list_->tree();
    TreeShape s;
    const int first = scratchDepth() + 1;
    // The entries up to and including curIdx are the path, and those behind it are the children of
    // its last level. The levels above the test's own are skipped, since they differ from machine
    // to machine.
    for (int i = first; i <= tree.curIdx; ++i) s.levels.push_back(tree.at(i));
    for (int i = tree.curIdx + 1; i < tree.count(); ++i) s.children.push_back(tree.at(i));
    return s;
  }

  ui::Group owner_;
  DirTreeList* list_;
};

TEST_F(DirTreeTest, LevelsStopAtTheFirstNameThatIsNoDirectory) {
  makeDirectory("proj");
  makeDirectory("proj/book");
  makeDirectory("proj/letters");
  makeDirectory("proj/book/ch1");
  makeFile("proj/main.tex");
  struct Case {
    const char* name;
    std::string path;
    TreeShape expected;
    std::string leftover;
  };
  const Case cases[] = {
      {"a directory", dir() + "proj", {{"proj"}, {"book", "letters"}}, ""},
      {"a directory with its slash", dir() + "proj/", {{"proj"}, {"book", "letters"}}, ""},
      {"a mask", dir() + "proj/*.tex", {{"proj"}, {"book", "letters"}}, "*.tex"},
      {"a file", dir() + "proj/main.tex", {{"proj"}, {"book", "letters"}}, "main.tex"},
      {"two levels", dir() + "proj/book/", {{"proj", "book"}, {"ch1"}}, ""},
      {"a missing level keeps the name at the end", dir() + "proj/none/x/a.sty", {{"proj"}, {"book", "letters"}},
       "a.sty"},
      {"a missing directory at the end", dir() + "proj/none/", {{"proj"}, {"book", "letters"}}, ""},
      {"a file used as a directory", dir() + "proj/main.tex/x.tex", {{"proj"}, {"book", "letters"}}, "x.tex"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DirTreeResult result = BuildDirTree(c.path, *list_);
    EXPECT_EQ(shape(), c.expected);
    // What follows the last slash is left over, even if levels before it are missing:
    // "none/x/a.sty" leaves "a.sty", while "none/" leaves nothing.
    EXPECT_EQ(result.leftover, c.leftover);
    EXPECT_EQ(list_->focused, list_->tree()->curIdx);
    // The cases end either at proj or at proj/book, so the number of expected levels is enough to
    // derive the path.
    EXPECT_EQ(TreePath(*list_), dir() + "proj/" + (c.expected.levels.size() == 2 ? "book/" : ""));
  }
}

// A path that does not begin with a slash names no level at all. The tree then stays on its root
// entry, with "/" as the single child, and there are no files to list.
TEST_F(DirTreeTest, TheRootEntryListsTheOneDrive) {
  for (std::string path : {std::string(), std::string("relative/name")}) {
    SCOPED_TRACE(path);
    DirTreeResult result = BuildDirTree(path, *list_);
    const DirTreeCollection& tree = *list_->tree();
    ASSERT_EQ(tree.count(), 2);
    EXPECT_EQ(tree.at(0), "Drives");
    EXPECT_EQ(tree.at(1), "/");
    EXPECT_EQ(tree.curIdx, 0);
    EXPECT_EQ(TreePath(tree, 0), "");
    EXPECT_EQ(TreePath(tree, 1), "/");
    EXPECT_TRUE(result.files->empty());
  }
  (void)BuildDirTree("/", *list_);
  // Here "/" is a level of its own and no longer a child, so the current index moves from 0 to 1.
  EXPECT_EQ(list_->tree()->curIdx, 1);
  EXPECT_EQ(TreePath(*list_), "/");
}

TEST_F(DirTreeTest, FocusedEntriesGiveTheirPath) {
  makeDirectory("proj");
  makeDirectory("proj/book");
  (void)BuildDirTree(dir() + "proj", *list_);
  const DirTreeCollection& tree = *list_->tree();
  const int proj = tree.curIdx;
  // Up to the current level an entry's path is made of the levels down to it; a child adds its own
  // name to the path of the current level. Since book is the only directory in proj, it is at proj
  // + 1.
  EXPECT_EQ(TreePath(tree, proj), dir() + "proj/");
  EXPECT_EQ(TreePath(tree, proj + 1), dir() + "proj/book/") << "a child";
  EXPECT_EQ(TreePath(tree, proj - 1), dir()) << "a level above";
  EXPECT_EQ(TreePath(tree, 1), "/") << "the drive";
  EXPECT_EQ(TreePath(tree, 0), "") << "the root entry";
}

TEST_F(DirTreeTest, EntriesAreDrawnAsATree) {
  DirTreeCollection tree("Drives");
  // Levels keep the order of insertion, although "ann" sorts before "home". Children inserted once
  // curIdx is set come out sorted, so "book" gets index 4 and "letters" index 5.
  for (const char* level : {"/", "home", "ann"}) tree.insert(level);
  tree.curIdx = tree.count() - 1;
  for (const char* child : {"letters", "book", "book"}) tree.insert(child);
  struct Case {
    int item;
    int maxLen;
    const char* expected;
  };
  const Case cases[] = {
      {0, 255, "Drives"},
      {1, 255, " └┬/"},
      {2, 255, "  └┬home"},
      {3, 255, "   └┬ann"},
      {4, 255, "    ├─book"},
      {5, 255, "    └─letters"},
      {5, 8, "    └─le"},
      {6, 255, ""},
  };
  ASSERT_EQ(tree.count(), 6) << "the second \"book\" is refused";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    // The length counts characters and not bytes: four blanks, two line characters and "le" make
    // 8, though each line character takes three bytes in UTF-8. An index past the end gives an
    // empty text.
    EXPECT_EQ(TreeItemText(tree, c.item, c.maxLen), c.expected);
  }
}

TEST_F(DirTreeTest, ChildrenAreTheDirectoriesThatCanBeEntered) {
  makeDirectory("proj");
  makeDirectory("proj/book");
  makeDirectory("proj/.git");
  makeDirectory("proj/locked", 0);
  // Mode 0111 grants entering without reading, which separates the two rights the tree could ask
  // for.
  makeDirectory("proj/sealed", 0111);
  makeDirectory("proj/tab\there");
  makeDirectory("proj/bad\xff\xfe");
  makeFile("proj/main.tex");
  // The first argument is the target of the link: "loop" leads to itself, "up" to the scratch
  // directory, and "dangling" to a name that does not exist.
  makeLink("loop", "proj/loop");
  makeLink("..", "proj/up");
  makeLink("none", "proj/dangling");
  const std::string proj = dir() + "proj";
  const std::vector<std::string> listable = {".git", "bad\xff\xfe", "book", "sealed", "tab\there", "up"};
  // Hidden directories are children, and so is "sealed", which may be
  // entered but not listed; link loops, dangling links and files never are;
  // "locked" is one only for root, who may enter it.
  (void)BuildDirTree(proj, *list_);
  std::vector<std::string> expected = listable;
  // Index 3 is the place between "book" and "sealed", where "locked" belongs in byte order.
  if (geteuid() == 0) expected.insert(expected.begin() + 3, "locked");
  EXPECT_EQ(shape().children, expected);

  // The other user has to pass through the scratch directory to reach proj, so it is opened to
  // everyone first.
  chmod(scratch_.path().c_str(), 0755);
  EXPECT_TRUE(test_support::RunWithoutRoot([&] {
    ui::Group owner(ui::Rect(0, 0, 60, 20));
    auto* list = new DirTreeList(ui::Rect(0, 0, 30, 10), nullptr);
    owner.insert(list);
    (void)BuildDirTree(proj, *list);
    const DirTreeCollection& tree = *list->tree();
    std::vector<std::string> children;
    for (int i = tree.curIdx + 1; i < tree.count(); ++i) children.push_back(tree.at(i));
    return children == listable;
  })) << "a directory another user may not enter is left out";
}

TEST_F(DirTreeTest, ALinkToAParentCanBeEnteredAgainAndAgain) {
  makeDirectory("proj");
  makeLink("..", "proj/up");
  std::string path = dir() + "proj";
  // Each round goes up through the link and down into proj again. The tree must keep the names as
  // typed: a resolved path would shrink back to proj, and the comparison below would fail.
  for (int i = 0; i < 20; ++i) path += "/up/proj";
  DirTreeResult result = BuildDirTree(path, *list_);
  EXPECT_EQ(TreePath(*list_), path + "/");
  EXPECT_EQ(shape().children, std::vector<std::string>{"up"});
  EXPECT_EQ(result.leftover, "");
}

TEST_F(DirTreeTest, ADirectoryThatVanishedEndsTheTreeAboveIt) {
  makeDirectory("proj");
  makeDirectory("proj/gone");
  (void)BuildDirTree(dir() + "proj/gone", *list_);
  // This makes sure the tree did stand on the directory before it is removed; otherwise the result
  // below would prove nothing.
  ASSERT_EQ(TreePath(*list_), dir() + "proj/gone/");
  ASSERT_EQ(rmdir(file("proj/gone").c_str()), 0);
  // The path comes from the old tree and still ends in a slash, which is why nothing is left over
  // although "gone" is no longer there.
  DirTreeResult result = BuildDirTree(TreePath(*list_), *list_);
  EXPECT_EQ(TreePath(*list_), dir() + "proj/");
  EXPECT_EQ(result.leftover, "") << "a directory path names no mask";
  EXPECT_TRUE(result.files->empty());
}

// Enter and a double click enter the focused directory; the focus stays
// in the tree; focusing an entry tells the owner.
class TreeOwner : public ui::Group {
 public:
  // Broadcasts reach a view only if its event mask asks for them; without this bit the focus
  // reports would not be counted.
  TreeOwner() : ui::Group(ui::Rect(0, 0, 60, 20)) { eventMask |= ui::evBroadcast; }
  void handleEvent(ui::Event& event) override {
    // The group and its subviews get the event first. If one of them consumes it, its type becomes
    // evNothing and neither counter moves.
    ui::Group::handleEvent(event);
    if (event.what == ui::evCommand && event.message.command == config::cmEnterDir) ++entered;
    if (event.what == ui::evBroadcast && event.message.command == config::bcDirFocused) ++focused;
  }
  int entered = 0;
  int focused = 0;
};

TEST_F(DirTreeTest, EnterIsHandedToTheOwner) {
  TreeOwner owner;
  auto* other = new ui::View(ui::Rect(40, 0, 50, 1));
  other->options |= ui::ofSelectable;
  owner.insert(other);
  auto* list = new DirTreeList(ui::Rect(0, 0, 30, 10), nullptr);
  owner.insert(list);
  (void)BuildDirTree(dir(), *list);
  // Building the tree focuses its current level, and that alone sends the first report.
  EXPECT_EQ(owner.focused, 1);
  // Another view is made current on purpose, so that the last check passes only if the list has
  // become current again.
  other->select();
  list->focusItemNum(0);
  EXPECT_EQ(owner.focused, 2);
  ui::Event enter = ui::Event::keyDown(ui::kbEnter);
  list->handleEvent(enter);
  EXPECT_EQ(enter.what, ui::evNothing);
  // No event loop runs in this test, so the command has to reach the owner before handleEvent
  // returns.
  EXPECT_EQ(owner.entered, 1);
  EXPECT_EQ(owner.current, list) << "the tree keeps the focus";
}

}  // namespace
}  // namespace files
