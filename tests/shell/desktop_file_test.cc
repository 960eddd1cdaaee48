// Reading the desktop file's second part into a desktop that already has
// windows.
#include <gtest/gtest.h>

#include "config/settings.h"
#include "shell/desktop_file.h"
#include "shell_test_support.h"
#include "ui/desktop.h"
#include "ui/view_streams.h"
#include "ui/window.h"

namespace shell {
namespace {

// A window that refuses to close, as an editor with unsaved changes does
// when its user says so.
class KeptWindow : public ui::Window {
 public:
  KeptWindow() : Window(ui::Rect(2, 2, 30, 10), "Kept", 1) {}
  bool valid(std::uint16_t command) override { return command != ui::cmClose && Window::valid(command); }
};

TEST(DesktopFileRead, DesktopThatKeepsItsWindowsKeepsItsNamesAndMasks) {
  testing::ScratchDir dir;
  ui::RegisterFrameworkStreamTypes();
  config::ResetSettings();
  config::Settings& s = config::settings();
  const ui::Rect area(0, 1, 80, 24);
  s.CurrentFile = "/saved/chap.tex";
  s.ChangedSections = config::kChangedVideo;
  ui::Desktop saved(area);
  saved.insert(new ui::Window(ui::Rect(5, 5, 40, 15), "Saved", 2));
  const std::string path = dir.file(kDesktopFileName);
  ASSERT_TRUE(SaveDesktop(path, &saved));

  struct Case {
    bool refuses;
    std::string current;
    std::uint16_t sections;
    std::string front;
  } cases[] = {
      {true, "/now/open.tex", 0, "Kept"},
      {false, "/saved/chap.tex", config::kChangedVideo, "Saved"},
  };
  for (const Case& c : cases) {
    s.CurrentFile = "/now/open.tex";
    s.ChangedSections = 0;
    ui::Desktop desktop(area);
    desktop.insert(c.refuses ? new KeptWindow : new ui::Window(ui::Rect(2, 2, 30, 10), "Closes", 1));
    DesktopFileReader reader;
    ASSERT_EQ(reader.readConfigPart(path), DesktopFileReader::Status::kOk);
    EXPECT_EQ(reader.readRest(&desktop), DesktopFileReader::Status::kOk);
    // A window that agreed to close is disposed of after the event, as the
    // application's loop would; there is no loop here.
    ui::flushDeferredDeletes();
    EXPECT_FALSE(reader.isOpen());
    EXPECT_EQ(s.CurrentFile.view(), c.current) << c.refuses;
    EXPECT_EQ(s.ChangedSections, c.sections) << c.refuses;
    ASSERT_NE(desktop.topWindow(), nullptr);
    EXPECT_EQ(desktop.topWindow()->title, c.front) << c.refuses;
  }
}

TEST(DesktopFileRead, LongNamesComeBackWholeOrNotAtAll) {
  testing::ScratchDir dir;
  ui::RegisterFrameworkStreamTypes();
  config::ResetSettings();
  config::Settings& s = config::settings();
  // Settings of the configuration part keep any length; a work-file name
  // too long for its record is left out, never cut to another file's.
  const std::string longName = "/" + std::string(300, 'l') + "/main.tex";
  s.TeXInputDirs = longName;
  s.MainFile = longName;
  s.CurrentFile = "/short/chap.tex";
  const std::string path = dir.file(kDesktopFileName);
  ASSERT_TRUE(SaveDesktop(path, nullptr));
  config::ResetSettings();
  DesktopFileReader reader;
  ASSERT_EQ(reader.readConfigPart(path), DesktopFileReader::Status::kOk);
  EXPECT_EQ(reader.readRest(nullptr), DesktopFileReader::Status::kOk);
  EXPECT_EQ(s.TeXInputDirs.view(), longName);
  EXPECT_EQ(s.CurrentFile.view(), "/short/chap.tex");
  EXPECT_TRUE(s.MainFile.view() == longName || s.MainFile.empty()) << s.MainFile.view();
}

}  // namespace
}  // namespace shell
