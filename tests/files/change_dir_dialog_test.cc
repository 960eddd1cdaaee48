// The change-directory dialog: the tree at the current directory, a typed
// directory moving the tree, going back to the current directory, and
// changing to what was chosen.
#include "files/change_dir_dialog.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "config/command_numbers.h"
#include "files/dir_tree.h"
#include "files_test_support.h"
#include "platform/current_directory.h"
#include "ui/desktop.h"

namespace files {
namespace {

using files_test::DialogTest;

// Gives each test proj with a child book, and other beside it, and makes proj the current
// directory, because that is where the dialog opens its tree.
class ChangeDirDialogTest : public DialogTest {
 protected:
  ChangeDirDialogTest() {
    makeDirectory("proj");
    makeDirectory("proj/book");
    makeDirectory("other");
    (void)platform::ChangeDirectory(file("proj"));
  }
};

TEST_F(ChangeDirDialogTest, StartsAtTheCurrentDirectory) {
  ChangeDirDialog dialog(cdHelpButton, 102);
  EXPECT_EQ(TreePath(*dialog.tree), dir() + "proj/");
  EXPECT_EQ(dialog.dirLine->name(), dir() + "proj/");
  EXPECT_EQ(dialog.current, dialog.tree);
  EXPECT_EQ(dialog.helpCtx, 149);
}

// Enter is pressed twice: the first moves the tree to what was typed and leaves the dialog open,
// the second accepts it. "book/none" stops at book, and the line is rewritten to match the tree.
TEST_F(ChangeDirDialogTest, ATypedDirectoryMovesTheTreeBeforeItIsAccepted) {
  struct Case {
    const char* name;
    std::string typed;
    std::string tree;
  };
  const Case cases[] = {
      {"a child", "book", dir() + "proj/book/"},
      {"a sibling", "../other", dir() + "other/"},
      {"an absolute path", dir() + "other/", dir() + "other/"},
      {"a missing directory stops above it", "book/none", dir() + "proj/book/"},
      {"the root", "/", "/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    (void)platform::ChangeDirectory(file("proj"));
    // Created after the change back to proj, since the case before has left the process in another
    // directory and "../other" counts from the current one.
    auto* dialog = new ChangeDirDialog(0, 102);
    // Keys and actions are queued here and run in this order once execView is going, so the checks
    // see the dialog between the two Enters.
    backend_.pushAction([&] {
      dialog->dirLine->select();
      dialog->dirLine->setName(c.typed);
    });
    backend_.pushKey(ui::kbEnter);
    backend_.pushAction([&] {
      EXPECT_EQ(TreePath(*dialog->tree), c.tree);
      EXPECT_EQ(dialog->dirLine->name(), c.tree);
    });
    backend_.pushKey(ui::kbEnter);
    EXPECT_EQ(app_->desktop->execView(dialog), ui::cmOK);
    EXPECT_TRUE(ApplyChangeDir(*dialog));
    // Tree paths end in a slash and the current directory does not, except for the root, whose
    // only character must stay.
    const std::string expected = c.tree.size() > 1 ? c.tree.substr(0, c.tree.size() - 1) : c.tree;
    EXPECT_EQ(platform::CurrentDirectory(), expected);
    delete dialog;
  }
}

TEST_F(ChangeDirDialogTest, EnterInTheTreeAndBackToTheCurrentDirectory) {
  auto* dialog = new ChangeDirDialog(0, 102);
  backend_.pushKey(ui::kbDown);  // the child "book"
  backend_.pushKey(ui::kbEnter);
  backend_.pushAction([&] {
    EXPECT_EQ(TreePath(*dialog->tree), dir() + "proj/book/");
    // Entering book makes it the current level, and the focus goes with it.
    EXPECT_EQ(dialog->tree->tree()->curIdx, dialog->tree->focused);
    EXPECT_EQ(dialog->current, dialog->tree);
  });
  backend_.pushKey(ui::kbAltC);
  backend_.pushAction([&] { EXPECT_EQ(TreePath(*dialog->tree), dir() + "proj/"); });
  backend_.pushKey(ui::kbEsc);
  EXPECT_EQ(app_->desktop->execView(dialog), ui::cmCancel);
  EXPECT_EQ(platform::CurrentDirectory(), file("proj")) << "cancelling changes nothing";
  delete dialog;
}

TEST_F(ChangeDirDialogTest, ADirectoryThatVanishedIsReported) {
  // The directory is removed while the dialog is open, after the tree has already been built in
  // it.
  backend_.pushAction([&] { ASSERT_EQ(rmdir(file("other").c_str()), 0); });
  backend_.pushKey(ui::kbAltK);  // OK; Enter would enter the tree's directory
  backend_.pushAction([&] { EXPECT_NE(screen().find("Cannot change to the directory"), std::string::npos); });
  backend_.pushKey(ui::kbEnter);
  (void)platform::ChangeDirectory(file("other"));
  ASSERT_EQ(platform::CurrentDirectory(), file("other"));
  // True although the change failed: OK was chosen, and the second Enter only closed the message.
  EXPECT_TRUE(RunChangeDirDialog(0, 102));
  // The process still stands in the removed directory, which may no longer have a path to give.
  EXPECT_TRUE(platform::CurrentDirectory().empty() || platform::CurrentDirectory() == file("other"));

  (void)platform::ChangeDirectory(file("proj"));
  backend_.pushKey(ui::kbEsc);
  EXPECT_FALSE(RunChangeDirDialog(0, 102));
}

}  // namespace
}  // namespace files
