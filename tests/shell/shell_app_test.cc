// Start-up, restart, commands and the desktop file of the shell, on the
// headless backend in a scratch directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "config/message_texts.h"
#include "config/settings.h"
#include "shell/desktop_file.h"
#include "shell/shell_app.h"
#include "shell/shell_commands.h"
#include "shell/shell_menus.h"
#include "shell_test_support.h"
#include "support/test_files.h"
#include "ui/desktop.h"
#include "ui/dialog.h"
#include "ui/headless_backend.h"
#include "ui/history.h"
#include "ui/menu.h"
#include "ui/view_streams.h"
#include "ui/window.h"

namespace shell {
namespace {

using testing::ConfigWith;
using testing::ScratchDir;

const char* kPrograms =
    "[Programs]\r\n"
    "TeXprg LaTeX=\r\n Program=pdflatex\r\n CmdLine=%p\r\n"
    "Printer Draft=\r\n Program=lpr\r\n CmdLine=%Pp%Np.pdf\r\n";

struct ShellFixture : ::testing::Test {
  ScratchDir dir;
  LocalLauncherLink link;
  ui::HeadlessBackend backend{80, 25};
  std::ostringstream out;

  void SetUp() override {
    config::ResetSettings();
    config::UnloadTextFile();
    ui::historyBlock().clear();
    link.home = dir.file("home") + "/";
    std::filesystem::create_directories(link.home);
  }
  void writeHomeConfig(const std::string& lines) {
    dir.write("home/QUILLBOX.CFG", ConfigWith(lines, dir.file("tmp")));
  }
  // Runs a shell until Alt-X after the queued keys; returns its exit code.
  int runShell(bool restart, int result = 0, std::vector<ui::KeyCode> keys = {}) {
    StartState st;
    if (int rc = PrepareStart(link, restart, result, st, out)) return rc;
    for (ui::KeyCode k : keys) backend.pushKey(k);
    backend.pushKey(ui::kbAltX);
    ShellApp app(backend, link, st);
    app.runRequest = [this](int kind, int index, int cmd) { runs.push_back({kind, index, cmd}); };
    app.run();
    app.shutDown();
    return app.exitCode();
  }
  // Writes saved's windows to a desktop file and reads them into restored.
  void saveAndRestore(ui::Desktop& saved, ui::Desktop& restored) {
    ui::RegisterFrameworkStreamTypes();
    writeHomeConfig(kPrograms);
    StartState st;
    ASSERT_EQ(PrepareStart(link, false, 0, st, out), 0) << out.str();
    std::string path = dir.file(kDesktopFileName);
    ASSERT_TRUE(SaveDesktop(path, &saved));
    DesktopFileReader reader;
    ASSERT_EQ(reader.readConfigPart(path), DesktopFileReader::Status::kOk);
    ASSERT_EQ(reader.readRest(&restored), DesktopFileReader::Status::kOk);
  }
  std::vector<std::array<int, 3>> runs;
};

TEST_F(ShellFixture, MissingConfigurationEndsWithExitCode2) {
  StartState st;
  EXPECT_EQ(PrepareStart(link, false, 0, st, out), 2);
  EXPECT_EQ(out.str(), "Can't find file QUILLBOX.CFG!\n");
}

TEST_F(ShellFixture, ConfigurationErrorIsPrintedWithLineNumber) {
  struct Case {
    const char* lines;
    int line;
  } cases[] = {
      {"Bogus=1\r\n", 4},
      {"[Video]\r\nShadow=x\r\n", 5},
  };
  for (const Case& c : cases) {
    writeHomeConfig(c.lines);
    out.str("");
    StartState st;
    EXPECT_EQ(PrepareStart(link, false, 0, st, out), 2) << c.lines;
    EXPECT_NE(out.str().find("Line " + std::to_string(c.line)), std::string::npos) << out.str();
    EXPECT_EQ(out.str().rfind(dir.file("home/QUILLBOX.CFG") + ":\n", 0), 0u) << out.str();
  }
  // A file that is not a configuration at all.
  dir.write("home/QUILLBOX.CFG", std::string("\x7f" "ELF\0\0\x01binary", 12));
  out.str("");
  StartState st;
  EXPECT_EQ(PrepareStart(link, false, 0, st, out), 2);
  EXPECT_NE(out.str().find("Line 1"), std::string::npos) << out.str();
}

TEST_F(ShellFixture, TwoNamesMakeMainAndCurrentFile) {
  writeHomeConfig(kPrograms);
  link.tail = "book chap1.tex";
  StartState st;
  ASSERT_EQ(PrepareStart(link, false, 0, st, out), 0) << out.str();
  EXPECT_EQ(config::settings().MainFile.view(), dir.file("book.tex"));
  EXPECT_EQ(config::settings().CurrentFile.view(), dir.file("chap1.tex"));
  EXPECT_FALSE(st.options.startMode & kRestoreDesktop);
}

TEST_F(ShellFixture, RunCommandsFollowTheSettings) {
  writeHomeConfig(kPrograms);
  // No current file: Ctrl-F9 runs nothing; it says why (the Enter closes
  // that message).
  EXPECT_EQ(runShell(false, 0, {ui::kbEsc, ui::kbCtrlF9, ui::kbEnter}), 0);
  EXPECT_TRUE(runs.empty());
  EXPECT_FALSE(ui::View::commandEnabled(cmEdit));  // no editor, internal editor off

  link.tail = "doc.tex";
  EXPECT_EQ(runShell(false, 0, {ui::kbEsc, ui::kbCtrlF9, ui::kbAltF9, ui::kbF6}), 0);
  ASSERT_EQ(runs.size(), 3u);
  for (auto& r : runs) EXPECT_EQ(r, (std::array<int, 3>{kRunSlot, config::kSlotTeXprg, 1037}));
  EXPECT_TRUE(ui::View::commandEnabled(cmPrint));
}

// Commands whose dialogs and windows come with other parts reach the
// application and do nothing yet: no dialog opens that would take the
// Alt-X after them.
TEST_F(ShellFixture, CommandsOfLaterPartsOpenNothing) {
  writeHomeConfig(kPrograms);
  link.tail = "doc.tex";
  // Every other command opens its dialog or window now (setup_commands_test.cc,
  // editor_commands_test.cc, documents_test.cc, run completion's tests); the
  // end of a shell run has nothing more to do.
  const std::uint16_t commands[] = {cmShellFinished};
  for (std::uint16_t c : commands) {
    StartState st;
    ASSERT_EQ(PrepareStart(link, false, 0, st, out), 0) << out.str();
    backend.pushKey(ui::kbEsc);  // the banner
    backend.push(ui::Event::command(c));
    backend.pushKey(ui::kbAltX);
    backend.pushKey(ui::kbEsc);  // left over when Alt-X ended the shell
    backend.pushKey(ui::kbAltX);
    {
      ShellApp app(backend, link, st);
      app.run();
      app.shutDown();
    }
    EXPECT_EQ(backend.queued(), 2u) << "command " << c;
    while (!backend.queueEmpty()) {
      ui::Event ev;
      backend.poll(ev, 0);
    }
  }
}

TEST_F(ShellFixture, MenuBarLeavesRoomForTheClock) {
  ui::MenuBar* bar = BuildMenuBar(ui::Rect(0, 0, 80, 25));
  EXPECT_EQ(bar->getBounds(), ui::Rect(0, 0, 71, 1));
  ASSERT_NE(ToolsSubmenu(), nullptr);
  EXPECT_EQ(bar->menu->items.back().get(), ToolsSubmenu());
  delete bar;
}

TEST_F(ShellFixture, ToolsMenuFollowsTheToolList) {
  writeHomeConfig(std::string(kPrograms) + "Tool ~W~ord count=\r\n Program=wc\r\n CmdLine=-w %p\r\n");
  link.tail = "doc.tex";
  StartState st;
  ASSERT_EQ(PrepareStart(link, false, 0, st, out), 0) << out.str();
  {
    ShellApp app(backend, link, st);
    ui::MenuItem* tools = ToolsSubmenu();
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(app.menuBar->menu->items.back().get(), tools);
    ASSERT_EQ(tools->subMenu->items.size(), 1u);
    EXPECT_EQ(tools->subMenu->items[0]->command, cmFirstTool);
    EXPECT_EQ(tools->subMenu->items[0]->name, "~W~ord count");
    // The tool's hot letter is no key that acts from anywhere.
    app.runRequest = [this](int kind, int index, int cmd) { runs.push_back({kind, index, cmd}); };
    backend.pushKey(ui::kbEsc);  // the banner
    backend.pushKey(ui::keyCodeOfChar('w'));
    backend.pushKey(ui::kbF10);
    backend.pushKey(ui::kbLeft);  // from File round to Tools
    backend.pushKey(ui::kbEnter);
    backend.pushKey(ui::kbEnter);
    backend.pushKey(ui::kbAltX);
    app.run();
  }
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0], (std::array<int, 3>{kRunTool, 0, 1100}));
  EXPECT_EQ(ToolsSubmenu(), nullptr);
}

TEST_F(ShellFixture, DesktopFileCarriesUnsavedSettingsAcrossRestart) {
  writeHomeConfig(kPrograms);
  link.tail = "doc.tex";
  ASSERT_EQ(runShell(false, 0, {ui::kbEsc}), 0);
  // Change a setting as a setup dialog would, without saving, then end for a run.
  {
    StartState st;
    link.tail = "";
    ASSERT_EQ(PrepareStart(link, false, 0, st, out), 0);
  }
  config::settings().Shadow = 2;
  config::settings().ChangedSections = config::kChangedVideo;
  config::settings().CurrentFile = dir.file("doc.tex");
  ui::historyBlock().add(7, "remember me");
  ASSERT_TRUE(SaveDesktop(link.tempDirPath() + kDesktopFileName, nullptr));

  // The configuration on disk differs; the restart reads only the desktop file.
  config::ResetSettings();
  ui::historyBlock().clear();
  link.pending = 1037;
  StartState st;
  ASSERT_EQ(PrepareStart(link, true, 1, st, out), 0) << out.str();
  EXPECT_TRUE(st.options.startMode & kRestoreDesktop);
  EXPECT_EQ(config::settings().Shadow, 2);
  ASSERT_NE(config::settings().ProgramSlots.at(config::kSlotTeXprg), nullptr);
  backend.pushKey(ui::kbAltX);
  ShellApp app(backend, link, st);
  EXPECT_EQ(config::settings().ChangedSections, config::kChangedVideo);
  EXPECT_EQ(config::settings().CurrentFile.view(), dir.file("doc.tex"));
  EXPECT_EQ(ui::historyBlock().entry(7, 0), "remember me");
  EXPECT_EQ(link.pending, 0);  // taken, and posted once
}

TEST_F(ShellFixture, DesktopFileCarriesItsWindowsInTheirOrder) {
  const ui::Rect area(0, 1, 80, 24);
  ui::Desktop saved(area);
  auto* notes = new ui::Window(ui::Rect(2, 2, 40, 12), "Notes", 3);
  notes->palette = ui::WindowPalette::kCyan;
  saved.insert(notes);
  saved.insert(new ui::Window(ui::Rect(10, 5, 50, 15), "Front", 1));
  ui::Desktop restored(area);
  saveAndRestore(saved, restored);
  if (HasFatalFailure()) return;
  const auto& views = restored.subviews();
  ASSERT_EQ(views.size(), 3u);
  EXPECT_EQ(views[0], restored.background);
  auto* back = dynamic_cast<ui::Window*>(views[1]);
  auto* front = dynamic_cast<ui::Window*>(views[2]);
  ASSERT_TRUE(back && front);
  EXPECT_EQ(back->title, "Notes");
  EXPECT_EQ(back->number, 3);
  EXPECT_EQ(back->getBounds(), ui::Rect(2, 2, 40, 12));
  EXPECT_EQ(back->palette, ui::WindowPalette::kCyan);
  EXPECT_EQ(back->owner, &restored);
  ASSERT_NE(back->frame, nullptr);
  EXPECT_EQ(back->frame->owner, back);
  EXPECT_EQ(front->title, "Front");
  // The front-most window has the focus again.
  EXPECT_EQ(restored.current, front);
}

// A shell told to end while a dialog runs (SIGTERM, a hangup) saves the
// windows but not the dialog, which would come back as a dead window.
TEST_F(ShellFixture, DesktopFileLeavesOutTheRunningDialog) {
  const ui::Rect area(0, 1, 80, 24);
  ui::Desktop saved(area);
  saved.insert(new ui::Window(ui::Rect(2, 2, 40, 12), "Notes", 1));
  auto* running = new ui::Dialog(ui::Rect(20, 5, 60, 14), "About");
  running->setState(ui::sfModal, true);
  saved.insert(running);
  ui::Desktop restored(area);
  saveAndRestore(saved, restored);
  if (HasFatalFailure()) return;
  const auto& views = restored.subviews();
  ASSERT_EQ(views.size(), 2u);
  auto* window = dynamic_cast<ui::Window*>(views[1]);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->title, "Notes");
}

TEST_F(ShellFixture, DamagedDesktopFileIsReportedAndNothingBreaks) {
  writeHomeConfig(kPrograms);
  link.tail = "doc.tex";
  ASSERT_EQ(runShell(false, 0, {ui::kbEsc}), 0);
  std::string path = link.tempDirPath() + kDesktopFileName;
  std::string content = test_support::ReadFile(path);
  ASSERT_GT(content.size(), 300u);
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"cut in the binary part", content.substr(0, content.size() - 100)},
      {"cut in the text", content.substr(0, 40)},
      {"not a desktop file", "hello world\r\n"},
      {"empty", ""},
  };
  for (const Case& c : cases) {
    dir.write(path.substr(dir.path().string().size() + 1), c.bytes);
    config::ResetSettings();
    StartState st;
    // The restart falls back to the configuration files when the text part is bad.
    ASSERT_EQ(PrepareStart(link, true, 0, st, out), 0) << c.name << out.str();
    ASSERT_NE(config::settings().ProgramSlots.at(config::kSlotTeXprg), nullptr) << c.name;
    backend.pushKey(ui::kbEnter);  // the message about the desktop file
    backend.pushKey(ui::kbAltX);
    ShellApp app(backend, link, st);
    app.run();
  }
}

}  // namespace
}  // namespace shell
