// Commands the application carries out itself.
#include <gtest/gtest.h>

#include "config/config_commands.h"
#include "config/settings.h"
#include "launch/placeholders.h"
#include "shell/shell_app.h"
#include "shell/shell_commands.h"
#include "shell_test_support.h"
#include "ui/history.h"

namespace shell {
namespace {

using ShellCommandsTest = testing::ShellHarness;

// Both TeX programs are configured, so UseBigTeX alone decides between command 1037 and 1038.
const char* kEditorAndTeX =
    "[Programs]\r\n"
    "Editor Vi=\r\n Program=vi\r\n CmdLine=%c\r\n"
    "TeXprg LaTeX=\r\n Program=pdflatex\r\n CmdLine=%p\r\n"
    "BigTeXprg LuaLaTeX=\r\n Program=lualatex\r\n CmdLine=%p\r\n";

// Each case queues one command before the shell starts and compares the runs it asked for. A new
// file takes its name from message 269, giving "untitled.tex" for the external editor, while the
// internal editor asks for no run at all.
TEST_F(ShellCommandsTest, CommandsStartTheirRuns) {
  dir.write("texts.txt", testing::MessageFileWith({{269, "untitled"}}));
  struct Case {
    const char* name;
    std::string settings;
    std::uint16_t command;
    std::vector<std::array<int, 3>> runs;
    std::string editorFile;
  } cases[] = {
      {"new file, external editor", "", cmNewFile, {{kRunSlot, config::kSlotEditor, 1035}}, "untitled.tex"},
      {"new file, internal editor", "[Editor]\r\nUseInternalEditor=1\r\n", cmNewFile, {}, "%e"},
      {"TeX", "", cmRunTeX, {{kRunSlot, config::kSlotTeXprg, 1037}}, "%e"},
      {"big TeX", "[Formats]\r\nUseBigTeX=1\r\n", cmRunTeX, {{kRunSlot, config::kSlotBigTeXprg, 1038}}, "%e"},
  };
  for (const Case& c : cases) {
    config::ResetSettings();
    // The context is global and outlives a case. Starting again from "%e" shows which cases leave
    // the name alone: all but the external editor.
    launch::placeholderContext().editorFileName = "%e";
    writeHomeConfig("[Language]\r\nTextfile=" + dir.file("texts.txt") + "\r\n" + c.settings + kEditorAndTeX);
    link.tail = "-N doc";
    runs.clear();
    backend.push(ui::Event::command(c.command));
    runShell(false, 0, {cmAbout});
    EXPECT_EQ(runs, c.runs) << c.name;
    EXPECT_EQ(launch::placeholderContext().editorFileName.view(), c.editorFile) << c.name;
  }
}

// The setting and the backend are checked separately: the first shows that the file was read, the
// second that its values were passed on to the mouse.
TEST_F(ShellCommandsTest, LoadedConfigurationReachesTheMouse) {
  dir.write("mouse.cfg", "[Quillbox V2.7]\r\n[Video]\r\nMouseDoubleDelay=3\r\nMouseReverse=1\r\n");
  link.tail = "-N";
  backend.push(ui::Event::command(cmLoadConfig));
  // This text is meant for the dialog that cmLoadConfig opens, so it must directly follow the
  // command in the queue.
  backend.pushText(dir.file("mouse.cfg") + "\n");
  runShell(false, 0, {cmAbout});
  EXPECT_EQ(config::settings().MouseDoubleDelay, 3);
  EXPECT_EQ(backend.doubleClickTicks(), 3);
  EXPECT_TRUE(backend.mouseReverse());
}

// The same input runs against both editors. The internal one draws the document and requests no
// run; the Editor program gets one run request and the text never appears on the screen.
// CurrentFile and MainFile must come out the same either way.
TEST_F(ShellCommandsTest, F3OpensTheChosenFileAndCtrlF3MakesItTheMainDocument) {
  dir.write("doc.tex", "hello from the document\n");
  struct Case {
    const char* name;
    std::string settings;
    bool windowShown;
    std::vector<std::array<int, 3>> runs;
  } cases[] = {
      {"the internal editor", "[Editor]\r\nUseInternalEditor=1\r\n", true, {}},
      {"the Editor program", kEditorAndTeX, false, {{kRunSlot, config::kSlotEditor, 1035}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    config::ResetSettings();
    writeHomeConfig(c.settings);
    link.tail = "-N";
    runs.clear();
    // A screen kept from the first case, which shows the document, would break the second, which
    // expects it nowhere.
    backend.screens.clear();
    backend.pushKey(ui::kbF3);
    backend.pushText("doc.tex");
    backend.pushKey(ui::kbEnter);
    // The command itself: Ctrl-F3 is enabled only once the shell was idle.
    backend.push(ui::Event::command(cmMainFromWindow));
    runShell(false, 0, {cmAbout});
    EXPECT_EQ(config::settings().CurrentFile.view(), dir.file("doc.tex"));
    EXPECT_EQ(config::settings().MainFile.view(), dir.file("doc.tex"));
    EXPECT_EQ(backend.showed("hello from the document"), c.windowShown);
    EXPECT_EQ(runs, c.runs);
  }
}

// The name is given without an extension, and Shadow=2 can only come from doc.CFG, as the
// QUILLBOX.CFG beside it sets nothing.
TEST_F(ShellCommandsTest, ADocumentNamedAtTheStartBringsItsSettings) {
  dir.write("doc.CFG", "[Quillbox V2.7]\r\n[Video]\r\nShadow=2\r\n");
  dir.write("QUILLBOX.CFG", "[Quillbox V2.7]\r\n");
  link.tail = "-N doc";
  runShell(false, 0, {cmAbout});
  EXPECT_EQ(config::settings().Shadow, 2);
  // The configuration history names its files whole, so that they are found
  // from any directory.
  std::vector<std::string> offered;
  for (int i = 0; i < ui::historyBlock().count(config::kConfigHistory); ++i)
    offered.push_back(ui::historyBlock().entry(config::kConfigHistory, i));
  // Comparing whole vectors fixes the order and the count as well: the document directory's file
  // comes before the one in the home directory, and doc.CFG is not offered.
  EXPECT_EQ(offered, (std::vector<std::string>{dir.file("QUILLBOX.CFG"), dir.file("home/QUILLBOX.CFG")}));
}

}  // namespace
}  // namespace shell
