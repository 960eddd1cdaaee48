// The shell's other questions for files and directories through the file
// dialogs: loading a configuration file, changing the working directory and
// the setup dialogs' file picker, on a memory screen in a scratch directory.
#include "shell/file_prompts.h"

#include <gtest/gtest.h>

#include <string>

#include "config/command_numbers.h"
#include "config/config_commands.h"
#include "config/message_texts.h"
#include "config/text_numbers.h"
#include "config/settings.h"
#include "files/file_dialog.h"
#include "files/files_test_support.h"
#include "launch/program_entry_dialog.h"
#include "platform/current_directory.h"
#include "ui/desktop.h"
#include "ui/history.h"

namespace shell {
namespace {

class FilePromptsTest : public files_test::DialogTest {
 protected:
  FilePromptsTest() {
    AddFilePromptCommands(table_);
    ui::historyBlock().clear();
  }
  void dispatch(std::uint16_t command) { EXPECT_TRUE(table_.dispatch(*app_, command, 0)); }
  // The title of the dialog that runs once the events queued so far are taken.
  void expectTitle(int titleText) {
    backend_.pushAction([this, titleText] {
      auto* dialog = dynamic_cast<ui::Dialog*>(app_->desktop->current);
      ASSERT_NE(dialog, nullptr);
      EXPECT_EQ(dialog->title, config::GetText(titleText));
    });
  }

  config::CommandTable table_;
};

TEST_F(FilePromptsTest, LoadConfigurationReadsTheChosenFile) {
  makeDirectory("cfg");
  makeFile("cfg/big.cfg", "[Quillbox V2.7]\n[Video]\nShadow=2\n");
  (void)platform::ChangeDirectory(file("cfg"));
  expectTitle(config::kTextLoadConfigTitle);
  backend_.pushText("big.cfg");
  backend_.pushKey(ui::kbEnter);
  dispatch(config::cmLoadConfig);
  EXPECT_EQ(config::settings().Shadow, 2);
  EXPECT_NE(config::settings().ChangedSections, 0) << "a file other than QUILLBOX.CFG keeps its changes marked";
  const int entries = ui::historyBlock().count(config::kConfigHistory);
  ASSERT_GT(entries, 0);
  EXPECT_EQ(ui::historyBlock().entry(config::kConfigHistory, entries - 1), file("cfg/big.cfg"));

  config::settings().Shadow = 1;
  backend_.pushKey(ui::kbEsc);
  dispatch(config::cmLoadConfig);
  EXPECT_EQ(config::settings().Shadow, 1) << "cancelled";
}

TEST_F(FilePromptsTest, ChangeDirectoryMakesTheChosenDirectoryCurrent) {
  makeDirectory("top");
  makeDirectory("top/below");
  (void)platform::ChangeDirectory(file("top"));
  expectTitle(263);
  backend_.pushKey(ui::kbDown);   // the directory below in the tree
  backend_.pushKey(ui::kbEnter);  // entered
  backend_.pushKey(ui::kbTab);    // OK
  backend_.pushKey(ui::kbEnter);
  dispatch(config::cmChangeDir);
  EXPECT_EQ(platform::CurrentDirectory(), file("top/below"));
}

TEST_F(FilePromptsTest, TheSetupDialogsPickFilesInTheFileDialog) {
  makeFile("run.sh", "#!/bin/sh\n");
  (void)platform::ChangeDirectory(scratch_.path());
  std::string text = "*";
  EXPECT_FALSE(launch::BrowseProgramFile(text)) << "no picker before the shell installs it";
  InstallFilePicker();
  expectTitle(395);
  backend_.pushText("run.sh");
  backend_.pushKey(ui::kbEnter);
  EXPECT_TRUE(launch::BrowseProgramFile(text));
  EXPECT_EQ(text, file("run.sh"));
  RemoveFilePicker();
  EXPECT_FALSE(launch::BrowseProgramFile(text));
}

}  // namespace
}  // namespace shell
