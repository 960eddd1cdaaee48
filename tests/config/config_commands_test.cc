/*
 * Writes configuration files to a scratch directory, loads them through LoadChosenConfig and
 * checks the process-wide settings. One test compares the change marks after a file of another
 * name and after the base file; the other lets the installed hook show an error box on a headless
 * screen.
 */
#include <gtest/gtest.h>

#include "config/config_commands.h"
#include "config/config_reader.h"
#include "config/message_box.h"
#include "config/message_texts.h"
#include "config/settings.h"
#include "support/scratch_directory.h"
#include "support/test_files.h"
#include "ui/application.h"
#include "ui/headless_backend.h"

namespace config {
namespace {

struct LoadFixture : ::testing::Test {
  test_support::ScratchDirectory scratch{"qbload"};
  void SetUp() override {
    // Settings and message texts are global, so what an earlier test loaded would otherwise show
    // through.
    ResetSettings();
    UnloadTextFile();
  }
  std::string write(const std::string& name, const std::string& text) {
    test_support::WriteFile(scratch.file(name), text);
    return scratch.file(name);
  }
};

TEST_F(LoadFixture, OtherFilesStayMarkedChangedTheBaseFileClearsTheMarks) {
  std::string other = write("mine.cfg", "[Quillbox V2.7]\r\n[Video]\r\nShadow=2\r\n");
  std::string base = write("QUILLBOX.CFG", "[Quillbox V2.7]\r\n[Video]\r\nShadow=3\r\n");
  LoadChosenConfig(other);
  EXPECT_EQ(settings().Shadow, 2);
  EXPECT_EQ(settings().ChangedSections, kChangedVideo);
  LoadChosenConfig(base);
  EXPECT_EQ(settings().Shadow, 3);
  EXPECT_EQ(settings().ChangedSections, 0);
}

TEST_F(LoadFixture, ErrorInALoadedFileShowsAnErrorBoxAndKeepsWhatWasRead) {
  ui::HeadlessBackend backend(80, 25);
  ui::Application app(backend);
  app.initScreen();
  ConfigHooks hooks;
  hooks.reportError = [](const std::string& text) {
    ShowMessageTextIn(ui::Rect(10, 5, 60, 15), text, kErrorBox);
  };
  SetConfigHooks(hooks);
  std::string bad = write("bad.cfg", "[Quillbox V2.7]\r\n[Video]\r\nShadow=2\r\nNoSuchKey=1\r\n");
  // Queued before the load because the box opens inside LoadChosenConfig and needs a key to close.
  backend.pushKey(ui::kbEnter);
  LoadChosenConfig(bad);
  EXPECT_EQ(settings().Shadow, 2);
  EXPECT_NE(backend.lastFlushed().text().find("Line 4"), std::string::npos) << backend.lastFlushed().text();
  EXPECT_TRUE(backend.queueEmpty());  // the box took the key
  SetConfigHooks({});
}

}  // namespace
}  // namespace config
