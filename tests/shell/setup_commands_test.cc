// The Setup menu's entries and the shell's own dialogs, run in the shell
// by keys: each opens its dialog, and what is changed there takes effect.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <utility>

#include "config/message_texts.h"
#include "config/settings.h"
#include "editor/syntax_colours.h"
#include "setup_harness.h"
#include "shell/documents.h"
#include "shell/shell_app.h"
#include "shell/shell_commands.h"
#include "shell/shell_menus.h"
#include "shell/view_log_dialog.h"
#include "support/environment_guard.h"
#include "support/test_files.h"
#include "ui/application.h"
#include "ui/dialog.h"
#include "ui/input_line.h"

namespace shell {
namespace {

namespace fs = std::filesystem;
using testing::FocusedLine;
using testing::ModalDialog;

const char* kPrograms =
    "[Programs]\r\n"
    "TeXprg LaTeX=\r\n Program=sh\r\n CmdLine=-c true\r\n Logfile=%PBp.log\r\n"
    "DraftPrinter Draft=\r\n Program=sh\r\n CmdLine=-c true %sl %so\r\n"
    "Tool ~W~ord count=\r\n Program=sh\r\n CmdLine=-c true\r\n";

struct SetupCommandsTest : testing::SetupShellTest {
  void SetUp() override {
    SetupShellTest::SetUp();
    writeHomeConfig(kPrograms);
    fs::create_directories(dir.file("doc"));
    dir.write("doc/book.tex", "\\relax\n");
    backend.pushKey(ui::kbEsc);  // the banner
  }
  void command(std::uint16_t c) { backend.push(ui::Event::command(c)); }
  void keys(std::initializer_list<ui::KeyCode> codes) {
    for (ui::KeyCode k : codes) backend.pushKey(k);
  }
  std::vector<std::string> toolMenu() {
    std::vector<std::string> names;
    for (const auto& item : ToolsSubmenu()->subMenu->items) names.push_back(item->name);
    return names;
  }
  void run() { runShell(dir.file("doc/book.tex")); }
};

TEST_F(SetupCommandsTest, EveryEntryOpensItsDialog) {
  struct Case {
    std::uint16_t command;
    int title;
  } cases[] = {
      {cmDirectories, 77}, {cmFormatDirs, 86},   {cmFormats, 347},       {cmPrinters, 97},
      {cmTools, 242},      {cmEnvironments, 244}, {cmEditorOptions, 114}, {cmMouse, 126},
      {cmColors, 130},     {cmLanguage, 272},    {cmSaveConfig, 227},    {cmDeleteAuxFiles, 206},
      {cmViewLog, 208},    {cmPrint, 218},
  };
  for (const Case& c : cases) {
    command(c.command);
    backend.probe([c] {
      SCOPED_TRACE(c.command);
      ui::Dialog* dialog = ModalDialog();
      ASSERT_NE(dialog, nullptr);
      EXPECT_EQ(dialog->title, config::GetText(c.title));
    });
    backend.pushKey(ui::kbEsc);
  }
  run();
  EXPECT_TRUE(runs.empty());
  EXPECT_EQ(config::settings().ChangedSections, 0);
}

// A tool added in the tools dialog is in the Tools menu as soon as the
// dialog ends with OK, and its menu command runs it; cancelling keeps the
// menu as it was.
TEST_F(SetupCommandsTest, TheToolsMenuFollowsTheToolsDialog) {
  struct Case {
    const char* name;
    ui::KeyCode end;
    std::vector<std::string> menu;
  } cases[] = {
      {"OK", ui::kbEnter, {"~C~ount", "~W~ord count"}},
      {"cancel", ui::kbEsc, {"~W~ord count"}},
  };
  bool first = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!std::exchange(first, false)) backend.pushKey(ui::kbEsc);  // the next shell's banner
    config::ResetSettings();
    command(cmTools);
    backend.pushKey(ui::kbAltN);
    backend.pushText("~C~ount\tsh\t-c true\r");
    backend.pushKey(c.end);
    backend.probe([&] { EXPECT_EQ(toolMenu(), c.menu); });
    command(cmFirstTool);
    runs.clear();
    run();
    EXPECT_EQ(runs, (std::vector<std::array<int, 3>>{{kRunTool, 0, config::ToolCommand(0)}}));
    EXPECT_EQ(config::settings().ToolList.size(), static_cast<int>(c.menu.size()));
  }
}

// Colours change the screen at once and the editor's syntax colours with
// them; cancelling changes nothing.
TEST_F(SetupCommandsTest, ColoursTakeEffectAtOnce) {
  ui::Attr desktop = 0;
  unsigned syntaxVersion = 0;
  backend.probe([&] {
    desktop = backend.lastFlushed().at(0, 1).attr;
    syntaxVersion = editor::SyntaxColoursVersion();
  });
  // The desktop's background, one colour to the left on the grid.
  command(cmColors);
  keys({ui::kbTab, ui::kbTab, ui::kbTab, ui::kbLeft, ui::kbEnter});
  ui::Attr changed = 0;
  backend.probe([&] {
    ui::Application::instance()->redraw();
    changed = backend.lastFlushed().at(0, 1).attr;
    EXPECT_NE(changed, desktop);
    EXPECT_EQ(changed, config::settings().Colors[0]);
    EXPECT_GT(editor::SyntaxColoursVersion(), syntaxVersion);
    EXPECT_EQ(config::settings().ChangedSections, config::kChangedVideo);
  });
  command(cmColors);
  keys({ui::kbTab, ui::kbTab, ui::kbTab, ui::kbLeft, ui::kbEsc});
  backend.probe([&] {
    ui::Application::instance()->redraw();
    EXPECT_EQ(backend.lastFlushed().at(0, 1).attr, changed);
  });
  run();
}

// Another message file chosen in the language dialog words the menus at once.
TEST_F(SetupCommandsTest, AnotherLanguageRewordsTheMenus) {
  dir.write("german.txt", testing::MessageFileWith({{281, "~D~atei"}, {333, "~W~erkzeuge"}}));
  dir.write("help.hlp", "");
  writeHomeConfig(std::string(kPrograms) + "[Language]\r\nHelpfile=" + dir.file("help.hlp") + "\r\n");
  command(cmLanguage);
  backend.pushText(dir.file("german.txt") + "\r");
  backend.probe([&] {
    ui::Application::instance()->redraw();
    std::string bar = backend.lastFlushed().rowText(0);
    EXPECT_NE(bar.find("Datei"), std::string::npos) << bar;
    EXPECT_NE(bar.find("Werkzeuge"), std::string::npos) << bar;
    EXPECT_EQ(toolMenu(), std::vector<std::string>{"~W~ord count"});
  });
  run();
  EXPECT_EQ(config::settings().ChangedSections, config::kChangedLanguage);
}

TEST_F(SetupCommandsTest, SwappedMouseButtonsReachTheTerminal) {
  command(cmMouse);
  keys({ui::kbTab, ui::kbSpace, ui::kbEnter});
  run();
  EXPECT_EQ(config::settings().MouseReverse, 1);
  EXPECT_TRUE(backend.mouseReverse());
  EXPECT_EQ(config::settings().ChangedSections, config::kChangedVideo);
}

// The macros and switches are stored with OK only; cancelling after the
// reset button leaves them as they were.
TEST_F(SetupCommandsTest, EditorOptionsAreStoredOnlyWithOk) {
  struct Case {
    const char* name;
    std::vector<ui::KeyCode> end;
    const char* macro;
    std::uint16_t flags;
    std::uint16_t changed;
  } cases[] = {
      {"OK", {ui::kbEnter}, "\\emph{", config::kDefaultEditorFlags & ~config::kEditorMakeBackup,
       config::kChangedEditor},
      {"reset, then cancel", {ui::kbAltR, ui::kbEsc}, "", config::kDefaultEditorFlags, 0},
  };
  bool first = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!std::exchange(first, false)) backend.pushKey(ui::kbEsc);  // the next shell's banner
    config::ResetSettings();
    command(cmEditorOptions);
    backend.pushText("\\emph{");
    backend.pushKey(ui::kbAltB);  // the first switch: backup files
    for (ui::KeyCode k : c.end) backend.pushKey(k);
    run();
    EXPECT_EQ(config::settings().EditorMacros[0], c.macro);
    EXPECT_EQ(config::settings().EditorFlags, c.flags);
    EXPECT_EQ(config::settings().ChangedSections, c.changed);
  }
}

// F9 refuses a field that is no dimension or page selection with the
// cursor on the fault, and with OK runs the current printer with the
// options trimmed.
TEST_F(SetupCommandsTest, PrintChecksItsFieldsAndRunsThePrinter) {
  command(cmPrint);
  backend.pushText("2,5cm\r");
  backend.probe([] {
    ui::InputLine* line = FocusedLine();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(), "2,5cm");
    EXPECT_EQ(line->curPos, 1);
  });
  backend.pushText(" 2.5cm \t-1in\t1..3\r");
  backend.probe([] {
    ui::InputLine* line = FocusedLine();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(), "1..3");
    EXPECT_EQ(line->curPos, 2);
  });
  backend.pushText("2\t*\t  -o x  \r");
  run();
  EXPECT_EQ(runs, (std::vector<std::array<int, 3>>{{kRunPrinter, 0, config::PrinterCommand(0)}}));
  const config::PrintOptionsBlock& options = config::settings().PrintOptions;
  EXPECT_EQ(options.Fields[0], "2.5cm");
  EXPECT_EQ(options.Fields[1], "-1in");
  EXPECT_EQ(options.Fields[2], "2");
  EXPECT_EQ(options.Fields[3], "*");
  EXPECT_EQ(options.FreeText, "-o x");
}

TEST_F(SetupCommandsTest, CancellingPrintRunsNothing) {
  command(cmPrint);
  backend.pushText("2cm");
  backend.pushKey(ui::kbEsc);
  run();
  EXPECT_TRUE(runs.empty());
  EXPECT_EQ(config::settings().PrintOptions.Fields[0], "");
}

// The log of the last run is offered first; a file that is not there is
// reported, one that is goes to the viewer.
TEST_F(SetupCommandsTest, ViewLogOffersTheLastRunsLog) {
  std::vector<std::string> viewed;
  SetLogViewer([&](const std::string& name) { viewed.push_back(name); });
  // The run is remembered once the shell has started: the start reads the
  // document's settings, which forgets any run before it.
  backend.probe([] { RememberLastRun(static_cast<std::uint16_t>(config::SlotCommand(config::kSlotTeXprg))); });
  command(cmViewLog);
  backend.probe([] {
    ui::InputLine* line = dynamic_cast<ui::InputLine*>(ModalDialog()->current);
    EXPECT_EQ(line, nullptr) << "the choice of the log has the focus, not the line";
  });
  backend.pushKey(ui::kbEnter);  // book.log is not there yet
  const std::string cannotOpen = config::GetText(config::kTextCannotOpen);
  backend.probe([&] { EXPECT_TRUE(backend.showed(cannotOpen.substr(0, cannotOpen.find('\r')))); });
  backend.pushKey(ui::kbEsc);
  backend.probe([&] { dir.write("doc/book.log", "This is pdfTeX\n"); });
  command(cmViewLog);
  backend.pushKey(ui::kbEnter);
  // The other file, the last button: the line can be edited then.
  command(cmViewLog);
  backend.pushKey(ui::kbUp);
  backend.pushText(dir.file("doc/book.tex") + "\r");
  // A name typed from the home directory.
  test_support::EnvironmentGuard home("HOME", dir.path().string());
  command(cmViewLog);
  backend.pushKey(ui::kbUp);
  backend.pushText("~/doc/book.log\r");
  run();
  EXPECT_EQ(viewed, (std::vector<std::string>{dir.file("doc/book.log"), dir.file("doc/book.tex"),
                                              dir.file("doc/book.log")}));
  SetLogViewer({});
  RememberLastRun(0);
}

// With no run remembered (a fresh start, or the main document changed
// since the run) the main document's log is offered where TeX wrote one,
// else the other file with its empty line.
TEST_F(SetupCommandsTest, ViewLogWithoutARunOffersTheDocumentsLog) {
  struct Case {
    const char* name;
    bool logThere;
    std::uint16_t lastRun;
    bool forget;  // the main document changes after the run
    std::vector<std::string> viewed;
  } cases[] = {
      {"a fresh start, the log there", true, 0, false, {dir.file("doc/book.log")}},
      {"a fresh start, no log", false, 0, false, {}},
      {"the document changed after the printer ran", true, config::PrinterCommand(0), true,
       {dir.file("doc/book.log")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> viewed;
    SetLogViewer([&](const std::string& name) { viewed.push_back(name); });
    fs::remove(dir.file("doc/book.log"));
    if (c.logThere) dir.write("doc/book.log", "This is pdfTeX\n");
    backend.probe([&] {
      RememberLastRun(c.lastRun);
      if (c.forget) documentLinks().clearPendingCommand();
    });
    command(cmViewLog);
    backend.pushKey(ui::kbEnter);
    if (!c.logThere) backend.pushKey(ui::kbEsc);  // the name is no file
    run();
    EXPECT_EQ(viewed, c.viewed);
    EXPECT_EQ(LastRun(), 0);
    SetLogViewer({});
    backend.pushKey(ui::kbEsc);  // the banner of the next case
  }
}

}  // namespace
}  // namespace shell
