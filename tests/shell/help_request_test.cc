// The help key: which help context a request carries, and what it does
// while a dialog runs.
#include <gtest/gtest.h>

#include <cstdlib>

#include "config/help_contexts.h"
#include "shell/shell_commands.h"
#include "shell_test_support.h"
#include "support/environment_guard.h"

namespace shell {
namespace {

using HelpRequestTest = testing::ShellHarness;

TEST_F(HelpRequestTest, HelpKeyCarriesTheContextOfWhatIsFocused) {
  dir.write("texts.txt", testing::MessageFileWith({{281, "~F~ile"}, {282, "~O~pen"}, {321, "~W~indow"}}));
  writeHomeConfig("[Language]\r\nTextfile=" + dir.file("texts.txt") + "\r\n");
  struct Case {
    const char* where;
    std::vector<ui::KeyCode> keys;
    long context;
  } cases[] = {
      {"the empty desktop", {ui::kbF1}, config::hcDesktop},
      {"the File title", {ui::kbF10, ui::kbF1}, 6},
      {"File, Open", {ui::kbAltF, ui::kbF1}, 7},
      {"Window, its last entry", {ui::kbAltW, ui::kbEnd, ui::kbF1}, 195},
  };
  for (const Case& c : cases) {
    backend.pushKey(ui::kbEsc);  // the banner
    for (ui::KeyCode k : c.keys) backend.pushKey(k);
    EXPECT_EQ(runShell(false, 0, {cmHelpContext}), (testing::PostedCommands{{cmHelpContext, c.context}})) << c.where;
  }
}

TEST_F(HelpRequestTest, HelpKeyInADialogReturnsToTheDialog) {
  dir.write("damaged.hlp", "help");
  dir.write("texts.txt", testing::MessageFileWith({{14, "About"}, {28, "No help here"}, {30, "Missing: %s"}}));
  writeHomeConfig("[Language]\r\nTextfile=" + dir.file("texts.txt") + "\r\nHelpfile=#QB_TEST_HELP!\r\n");
  struct Case {
    const char* helpFile;
    std::string shown;  // above the dialog: the error box or the help window
  } cases[] = {
      {"nohelp.hlp", "Missing: nohelp.hlp"},
      {"damaged.hlp", "No help here"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.helpFile);
    test_support::EnvironmentGuard helpFile("QB_TEST_HELP", c.helpFile);
    backend.screens.clear();
    // F1 in the banner's dialog; Esc closes what it showed, then the banner.
    for (ui::KeyCode k : {ui::kbF1, ui::kbEsc, ui::kbEsc}) backend.pushKey(k);
    runShell(false, 0, {cmHelpContext});
    ASSERT_EQ(backend.screens.size(), 4u);
    EXPECT_NE(backend.screens[1].find(c.shown), std::string::npos) << backend.screens[1];
    // Back in the dialog, which Esc then closes.
    const std::string& back = backend.screens[2];
    EXPECT_NE(back.find("About"), std::string::npos) << back;
    EXPECT_EQ(back.find(c.shown), std::string::npos) << back;
    EXPECT_EQ(backend.screens.back().find("About"), std::string::npos) << backend.screens.back();
  }
}

}  // namespace
}  // namespace shell
