// The shell's start-up paths: what the parameters, the configuration files
// and the desktop file leave behind, and which command a start posts.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <utility>

#include "config/settings.h"
#include "shell/desktop_file.h"
#include "shell/shell_app.h"
#include "shell/shell_commands.h"
#include "shell_test_support.h"
#include "ui/headless_backend.h"
#include "ui/history.h"
#include "ui/palette.h"

namespace shell {
namespace {

using StartUpTest = testing::ShellHarness;

TEST_F(StartUpTest, ConfiguredColoursReachThePalette) {
  // "Colors=" from the configuration file on a first start, and from the
  // desktop file's configuration part on a restart.
  writeHomeConfig("[Video]\r\nColors=1E2F\r\n");
  {
    StartState st;
    ASSERT_EQ(PrepareStart(link, false, 0, st, out), 0);
    ShellApp app(backend, link, st);
    EXPECT_EQ(app.appPalette(app.paletteKind()).entries()[0], 0x1E);
    EXPECT_EQ(app.appPalette(app.paletteKind()).entries()[1], 0x2F);
    // A colour changed in the running shell travels in the desktop file.
    config::settings().Colors[0] = 0x4A;
    app.shutDown();
  }
  config::ResetSettings();
  StartState st;
  ASSERT_EQ(PrepareStart(link, true, 0, st, out), 0) << out.str();
  ASSERT_TRUE(st.options.startMode & kRestoreDesktop);
  ShellApp app(backend, link, st);
  EXPECT_EQ(app.appPalette(app.paletteKind()).entries()[0], 0x4A);
  EXPECT_EQ(app.appPalette(app.paletteKind()).entries()[1], 0x2F);
}

TEST_F(StartUpTest, WithoutConfiguredColoursEveryTerminalKindKeepsItsPalette) {
  for (ui::PaletteKind kind : {ui::PaletteKind::kColor, ui::PaletteKind::kBlackWhite, ui::PaletteKind::kMonochrome}) {
    config::ResetSettings();
    backend.setPaletteKind(kind);
    link.tail = "-N";  // no desktop file of the terminal before
    StartState st;
    ASSERT_EQ(PrepareStart(link, false, 0, st, out), 0) << out.str();
    ShellApp app(backend, link, st);
    EXPECT_EQ(app.appPalette(kind).entries(), ui::defaultAppPalette(static_cast<int>(kind)).entries());
  }
}

TEST_F(StartUpTest, ExtraConfigurationIsReadWhereItsParameterStands) {
  dir.write("a.cfg", "[Quillbox V2.7]\r\n[Video]\r\nShadow=2\r\n[Directories]\r\nTempDir=" + dir.file("tmp-a") + "\r\n");
  dir.write("b.cfg", "[Quillbox V2.7]\r\n[Video]\r\nMouseDoubleDelay=5\r\n");
  struct Case {
    std::string tail;
    int shadow, delay;
    std::string tempDir, extra;
  } cases[] = {
      {"-Ca.cfg -Cb.cfg", 2, 5, dir.file("tmp-a"), dir.file("b.cfg")},
      {"-Cb.cfg -Ca.cfg", 2, 5, dir.file("tmp-a"), dir.file("a.cfg")},
      {"-T/t1 -Ca.cfg", 2, 8, dir.file("tmp-a"), dir.file("a.cfg")},
      {"-Ca.cfg -T" + dir.file("tmp-t"), 2, 8, dir.file("tmp-t"), dir.file("a.cfg")},
  };
  for (const Case& c : cases) {
    config::ResetSettings();
    link.tail = c.tail;
    StartState st;
    ASSERT_EQ(PrepareStart(link, false, 0, st, out), 0) << c.tail << out.str();
    const config::Settings& s = config::settings();
    EXPECT_EQ(s.Shadow, c.shadow) << c.tail;
    EXPECT_EQ(s.MouseDoubleDelay, c.delay) << c.tail;
    EXPECT_EQ(s.TempDir.view(), c.tempDir) << c.tail;
    EXPECT_EQ(s.ExtraConfigFile.view(), c.extra) << c.tail;
    EXPECT_TRUE(s.ChangedSections & config::kChangedVideo) << c.tail;
  }
}

TEST_F(StartUpTest, PostsOnePendingCommand) {
  struct Case {
    bool restart;
    const char* tail;
    std::uint16_t pending;
    int result;
    std::vector<std::pair<std::uint16_t, long>> posted;
  } cases[] = {
      {true, "", 1037, 3, {{1037, 3}}},
      {true, "", 1104, 0, {{1104, 0}}},
      {true, "", 0, 1, {}},
      {false, "-E doc", 0, 0, {{cmEdit, 0}}},
      {false, "-E", 0, 0, {{cmAbout, 0}}},
      {false, "doc", 0, 0, {{cmAbout, 0}}},
      {false, "-e main chap", 0, 0, {{cmEdit, 0}}},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(dir.file("tmp/QUILLBOX.DSK"));  // the banner or edit rule, not a restore
    link.tail = c.tail;
    link.pending = c.pending;
    EXPECT_EQ(runShell(c.restart, c.result), c.posted) << c.tail << " " << c.pending;
    EXPECT_EQ(link.pending, 0);
  }
}

TEST_F(StartUpTest, ProgramThatCouldNotStartIsReportedAndItsRunStillEnds) {
  dir.write("texts.txt", testing::MessageFileWith({{30, "Cannot open %s"}}));
  writeHomeConfig("[Language]\r\nTextfile=" + dir.file("texts.txt") + "\r\n");
  launchError = "nosuchtex";
  link.pending = 1037;
  backend.pushKey(ui::kbEnter);  // the error box
  EXPECT_EQ(runShell(true, 127), (testing::PostedCommands{{1037, 127}}));
  EXPECT_TRUE(backend.showed("Cannot open nosuchtex"));
}

TEST_F(StartUpTest, DesktopOlderThanAConfigurationFileIsRestoredWithANotice) {
  dir.write("texts.txt", testing::MessageFileWith({{351, "Desktop is older"}}));
  writeHomeConfig("[Language]\r\nTextfile=" + dir.file("texts.txt") + "\r\n[Video]\r\nShadow=2\r\n");
  link.tail = "-N doc";
  runShell(false);
  const std::string desktopFile = dir.file("tmp/QUILLBOX.DSK");
  const auto saved = std::filesystem::last_write_time(desktopFile);
  struct Case {
    const char* edited;  // the configuration file edited after the desktop was saved
    bool notice;
  } cases[] = {
      {nullptr, false},
      {"home/QUILLBOX.CFG", true},
      {"QUILLBOX.CFG", true},
  };
  for (const Case& c : cases) {
    if (c.edited) {
      if (!std::filesystem::exists(dir.file(c.edited))) dir.write(c.edited, "[Quillbox V2.7]\r\n");
      std::filesystem::last_write_time(dir.file(c.edited), saved + std::chrono::seconds(10));
    }
    config::ResetSettings();
    backend.screens.clear();
    link.tail = "";
    if (c.notice) backend.pushKey(ui::kbEnter);
    runShell(false, 0);
    EXPECT_EQ(backend.showed("Desktop is older"), c.notice) << (c.edited ? c.edited : "none");
    // The desktop's settings are in use either way.
    EXPECT_EQ(config::settings().Shadow, 2);
    std::filesystem::last_write_time(desktopFile, saved);
    if (c.edited) std::filesystem::last_write_time(dir.file(c.edited), saved - std::chrono::seconds(10));
  }
}

TEST_F(StartUpTest, NameTooLongForItsFieldIsRefusedNotCut) {
  dir.write("texts.txt", testing::MessageFileWith({{30, "Cannot open %s"}}));
  writeHomeConfig("[Language]\r\nTextfile=" + dir.file("texts.txt") + "\r\n");
  const std::string base = dir.path().string() + "/";
  auto named = [&](std::size_t length, const char* ending) {
    std::string end = ending;
    return base + std::string(length - base.size() - end.size(), 'a') + end;
  };
  const std::string fits = named(79, ".tex"), tooLong = named(80, ".tex"), tooLongWithTex = named(76, "");
  struct Case {
    std::string tail;
    std::string main, current;
    std::vector<std::string> refused;
  } cases[] = {
      {fits, "", fits, {}},
      {tooLong, "", "", {tooLong}},
      {tooLongWithTex, "", "", {tooLongWithTex + ".tex"}},
      {tooLong + " " + fits, "", fits, {tooLong}},
  };
  for (const Case& c : cases) {
    config::ResetSettings();
    backend.screens.clear();
    link.tail = c.tail;
    StartState st;
    ASSERT_EQ(PrepareStart(link, false, 0, st, out), 0) << out.str();
    EXPECT_EQ(config::settings().MainFile.view(), c.main);
    EXPECT_EQ(config::settings().CurrentFile.view(), c.current);
    EXPECT_EQ(st.refusedNames, c.refused);
    EXPECT_FALSE(st.options.startMode & kRestoreDesktop);
    for (std::size_t k = 0; k < c.refused.size(); ++k) backend.pushKey(ui::kbEnter);
    runShell(false);
    EXPECT_EQ(backend.showed("Cannot open"), !c.refused.empty()) << c.tail;
  }
}

TEST_F(StartUpTest, MousePositionIsKeptAcrossRestarts) {
  struct Case {
    const char* name;
    bool restart;
    bool click;
    ui::Point stored, expected;
  } cases[] = {
      {"a click", false, true, {0, 0}, {30, 12}},
      {"a restart without a mouse event", true, false, {7, 9}, {7, 9}},
      {"a click after a restart", true, true, {7, 9}, {30, 12}},
  };
  for (const Case& c : cases) {
    link.mouse = c.stored;
    if (c.click) backend.pushClick({30, 12});
    runShell(c.restart);
    EXPECT_EQ(link.mouse, c.expected) << c.name;
  }
}

}  // namespace
}  // namespace shell
