// The menu bar and the status line built from the message texts, and built
// again when another message file is loaded.
#include <gtest/gtest.h>

#include "config/message_texts.h"
#include "shell/shell_app.h"
#include "shell/shell_commands.h"
#include "shell/shell_menus.h"
#include "shell_test_support.h"
#include "ui/menu.h"
#include "ui/status_line.h"

namespace shell {
namespace {

using ShellMenusTest = testing::ShellHarness;

// Added after the [Language] section, so that the Tools menu has one entry to find again after the
// rebuild.
const char* kTool = "[Programs]\r\nTool ~W~ords=\r\n Program=wc\r\n CmdLine=-w %p\r\n";

// The event loop never runs here: the shell is built with the first file, the second is loaded
// under it, and the redraw alone has to show the new texts.
TEST_F(ShellMenusTest, AnotherMessageFileRebuildsMenusAndStatusLine) {
  dir.write("first.txt", testing::MessageFileWith({{281, "~F~ile"}, {321, "~W~indow"}, {333, "~T~ools"},
                                                    {335, "~F1~ Help"}, {337, "~F3~ Open"}}));
  dir.write("second.txt", testing::MessageFileWith({{281, "~D~atei"}, {321, "~F~enster"}, {333, "~W~erkzeuge"},
                                                     {335, "~F1~ Hilfe"}, {337, "~F3~ \u00D6ffnen"}}));
  writeHomeConfig("[Language]\r\nTextfile=" + dir.file("first.txt") + "\r\n" + kTool);
  StartState st;
  ASSERT_EQ(PrepareStart(link, false, 0, st, out), 0) << out.str();
  ShellApp app(backend, link, st);
  app.redraw();
  // Makes sure the old texts were on the screen, or their absence later would prove nothing.
  ASSERT_NE(backend.lastFlushed().rowText(0).find("File"), std::string::npos);

  ASSERT_EQ(config::LoadTextFile(dir.file("second.txt")), 0);
  app.redraw();
  struct Case {
    // Row 0 is the menu bar, row 24 the status line. The tildes around hot keys are not drawn:
    // "~F1~ Hilfe" appears as "F1 Hilfe".
    int row;
    const char* shown;
    const char* gone;
  } cases[] = {
      {0, "Datei", "File"}, {0, "Fenster", "Window"}, {0, "Werkzeuge", "Tools"},
      {24, "F1 Hilfe", "F1 Help"}, {24, "F3 \u00D6ffnen", "F3 Open"},
  };
  for (const Case& c : cases) {
    std::string row = backend.lastFlushed().rowText(c.row);
    EXPECT_NE(row.find(c.shown), std::string::npos) << row;
    EXPECT_EQ(row.find(c.gone), std::string::npos) << row;
  }
  // The Tools submenu of the new bar lists the configured tool again.
  ui::MenuItem* tools = ToolsSubmenu();
  ASSERT_NE(tools, nullptr);
  // The submenu has to belong to the bar now in use, where it is the last item.
  EXPECT_EQ(app.menuBar->menu->items.back().get(), tools);
  ASSERT_EQ(tools->subMenu->items.size(), 1u);
  EXPECT_EQ(tools->subMenu->items[0]->name, "~W~ords");
  EXPECT_EQ(tools->subMenu->items[0]->command, cmFirstTool);
}

// The shell is destroyed at the end of the inner block. Loading texts after that must succeed
// without a menu to rebuild, and ToolsSubmenu must give nullptr, not a pointer into the deleted
// bar.
TEST_F(ShellMenusTest, MessageFileLoadedAfterTheShellEndedTouchesNoMenu) {
  dir.write("texts.txt", testing::MessageFileWith({}));
  {
    StartState st;
    ASSERT_EQ(PrepareStart(link, false, 0, st, out), 0) << out.str();
    ShellApp app(backend, link, st);
  }
  EXPECT_EQ(config::LoadTextFile(dir.file("texts.txt")), 0);
  EXPECT_EQ(ToolsSubmenu(), nullptr);
}

}  // namespace
}  // namespace shell
