// The log window below the source's editor window, and the steps that show
// a message in both.
#include "editor/log_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/settings.h"
#include "editor/edit_window.h"
#include "editor/file_editor.h"
#include "editor/file_viewer.h"
#include "editor/message_list.h"
#include "editor/window_services.h"
#include "logscan/log_messages.h"
#include "logscan/scan_log.h"
#include "ui/desktop.h"
#include "window_test_support.h"

namespace editor {
namespace {

using editor_test::WindowTest;

// Lines 3 on are the log proper: main.tex opens chap.tex, which has an
// error at line 2 and a warning at line 4; main.tex has an error at 5.
constexpr const char* kLog =
    "This is pdfTeX\n"
    "**main.tex\n"
    "(./main.tex (./chap.tex\n"                                        // 2
    "! Undefined control sequence.\n"                                  // 3
    "l.2 \\foo\n"                                                      // 4
    "\n"
    "LaTeX Warning: Reference `x' undefined on input line 4.\n"       // 6
    ")\n"
    "! Undefined control sequence.\n"                                  // 8
    "l.5 \\bar\n"                                                      // 9
    "\n"
    ")\n";

class LogWindowTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    mainFile = makeFile("main.tex", "one\ntwo\nthree\nfour\n\\bar\nsix\n");
    chapFile = makeFile("chap.tex", "one\n\\foo\nthree\n\\ref{x}\n");
    logFile = makeFile("main.log", kLog);
    logscan::scanHooks().expandTemplate = [this](std::string_view text) {
      return text == logscan::TeXLogTemplate() ? logFile : std::string(text);
    };
  }
  void TearDown() override {
    logscan::ClearMessages();
    logscan::scanHooks() = logscan::ScanHooks();
    WindowTest::TearDown();
  }

  FileViewerWindow* logWindow() { return FindFileViewer(logFile); }
  // The 1-based line of the cursor of the window's editor.
  static int cursorLine(const EditWindow* window) { return window->editor->cursorCell.y + 1; }

  std::string mainFile, chapFile, logFile;
};

TEST_F(LogWindowTest, TheLogWindowTakesTheRowsBelowTheEditorWindow) {
  // The desktop is 80 x 23.
  struct Case {
    const char* name;
    ui::Rect window;
    ui::Rect shortened;
    ui::Rect log;
  } cases[] = {
      {"20 rows become 14", {0, 0, 80, 20}, {0, 0, 80, 14}, {0, 14, 80, 20}},
      {"8 rows become 6", {10, 2, 50, 10}, {10, 2, 50, 8}, {10, 8, 50, 14}},
      {"6 rows stay", {0, 3, 40, 9}, {0, 3, 40, 9}, {0, 9, 40, 15}},
      {"near the bottom the log window moves up", {0, 15, 80, 23}, {0, 15, 80, 21}, {0, 17, 80, 23}},
  };
  logscan::ScanTeXLog();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditWindow* window = OpenEditor(mainFile, true);
    ASSERT_NE(window, nullptr);
    window->locate(c.window);
    FileViewerWindow* log = OpenLogWindow(window);
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(window->getBounds(), c.shortened);
    EXPECT_EQ(log->getBounds(), c.log);
    EXPECT_EQ(log->title, logFile);
    // Open already: the same window, and the editor window keeps its size.
    EXPECT_EQ(OpenLogWindow(window), log);
    EXPECT_EQ(window->getBounds(), c.shortened);
    desktop().destroy(log);
    desktop().destroy(window);
  }
  FileViewerWindow* alone = OpenLogWindow(nullptr);
  ASSERT_NE(alone, nullptr);
  EXPECT_EQ(alone->getBounds(), ui::Rect(0, 17, 80, 23));
}

TEST_F(LogWindowTest, ALogWindowTheEditorWindowWouldHideGoesBelowIt) {
  logscan::ScanTeXLog();
  // The log viewed on the whole desktop, the editor window over it.
  FileViewerWindow* log = ViewFile(logFile);
  ASSERT_NE(log, nullptr);
  EditWindow* window = OpenEditor(mainFile, true);
  ASSERT_NE(window, nullptr);
  window->locate(ui::Rect(0, 0, 80, 23));
  EXPECT_EQ(OpenLogWindow(window), log);
  EXPECT_EQ(window->getBounds(), ui::Rect(0, 0, 80, 17));
  EXPECT_EQ(log->getBounds(), ui::Rect(0, 17, 80, 23));

  // Beside the editor window it stays where the user put it.
  window->locate(ui::Rect(0, 0, 40, 23));
  log->locate(ui::Rect(40, 0, 80, 23));
  EXPECT_EQ(OpenLogWindow(window), log);
  EXPECT_EQ(window->getBounds(), ui::Rect(0, 0, 40, 23));
  EXPECT_EQ(log->getBounds(), ui::Rect(40, 0, 80, 23));
}

TEST_F(LogWindowTest, StepsShowTheSourceLineAndTheLogWindowFollows) {
  config::settings().EditorFlags = config::kEditorStepInLogOrder;
  struct Step {
    bool forward;
    std::string file;
    int line;     // the cursor's line afterwards
    int logLine;  // the log window's line
  };
  const std::vector<Step> steps = {
      {true, chapFile, 2, 3}, {true, chapFile, 4, 6}, {true, mainFile, 5, 8}, {false, chapFile, 4, 6}};
  std::string file = mainFile;
  int line = 1;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE("step " + std::to_string(i + 1));
    const Step& s = steps[i];
    StepMessage(file, line, s.forward);
    EditWindow* window = FindEditorWindow(s.file);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(desktop().current, window);
    EXPECT_EQ(cursorLine(window), s.line);
    FileViewerWindow* log = logWindow();
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(log->viewer->currentLine, s.logLine);
    EXPECT_EQ(log->getBounds().a.y, window->getBounds().b.y);
    file = s.file;
    line = cursorLine(window);
  }
  // One log window all along.
  int viewers = 0;
  for (ui::View* v : desktop().subviews()) viewers += dynamic_cast<FileViewerWindow*>(v) != nullptr;
  EXPECT_EQ(viewers, 1);
}

// chap.tex has five lines (the last empty); two messages name lines past its end (a
// paragraph begun in another file): the cursor goes to its last line, and
// the next step goes on to the next message instead of the same again.
TEST_F(LogWindowTest, AMessagePastTheEndOfItsFileIsSteppedPast) {
  makeFile("main.log",
           "This is pdfTeX\n**main.tex\n(./main.tex (./chap.tex\n"
           "Overfull \\hbox (3.0pt too wide) in paragraph at lines 29--5\n\n"  // 3
           "Underfull \\hbox (badness 10000) in paragraph at lines 40--41\n\n"  // 5
           ")\n! Undefined control sequence.\nl.5 \\bar\n\n)\n");
  config::settings().EditorFlags = 0;
  struct Step {
    int logLine;  // the log window's line afterwards
    int line;     // the cursor's
  };
  const std::vector<Step> steps = {{3, 5}, {5, 5}};
  int line = 1;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE("step " + std::to_string(i + 1));
    StepMessage(chapFile, line, true);
    EditWindow* window = FindEditorWindow(chapFile);
    ASSERT_NE(window, nullptr);
    FileViewerWindow* log = logWindow();
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(log->viewer->currentLine, steps[i].logLine);
    EXPECT_EQ(cursorLine(window), steps[i].line);
    line = cursorLine(window);
  }
}

TEST_F(LogWindowTest, NoMoreMessagesAndNoLogAreToldAndShowNothing) {
  // From the last line of chap.tex there is nothing further in that file.
  backend.pushKey(ui::kbEnter);
  StepMessage(chapFile, 10, true);
  EXPECT_NE(backend.lastFlushed().text().find("No more TeX messages"), std::string::npos);
  EXPECT_EQ(logscan::logState().CurrentMessage, -1);
  EXPECT_EQ(logWindow(), nullptr);

  // Without a log: its name is told.
  logscan::ClearMessages();
  std::remove(logFile.c_str());
  backend.pushKey(ui::kbEnter);
  StepMessage(chapFile, 1, true);
  EXPECT_NE(backend.lastFlushed().text().find("Cannot open the file"), std::string::npos);
  EXPECT_TRUE(logscan::logState().LogScanned);
  EXPECT_EQ(logscan::logState().LogFileIndex, -1);
  for (ui::View* v : desktop().subviews()) EXPECT_EQ(KindOfWindow(v), std::nullopt);
}

TEST_F(LogWindowTest, ShowingTheCurrentMessageUsesTheWindowThatHasTheFile) {
  EditWindow* chap = OpenEditor(chapFile, true);
  ASSERT_NE(chap, nullptr);
  config::settings().EditorFlags = config::kEditorAlwaysNewWindow;
  EditWindow* main = OpenEditor(mainFile, true);
  ASSERT_NE(main, nullptr);
  logscan::ScanTeXLog();
  logscan::logState().CurrentMessage = 1;  // the warning in chap.tex
  ShowCurrentMessage();
  EXPECT_EQ(desktop().current, chap);
  EXPECT_EQ(cursorLine(chap), 4);
  EXPECT_EQ(cursorLine(main), 1);
  ASSERT_NE(logWindow(), nullptr);
  EXPECT_EQ(logWindow()->viewer->currentLine, 6);
}


TEST_F(LogWindowTest, TheMessageListListsTheRunsMessagesAndFollowsTheSteps) {
  config::settings().EditorFlags = config::kEditorStepInLogOrder;
  ShowMessageList();
  MessageListWindow* window = FindMessageList();
  ASSERT_NE(window, nullptr);
  const std::string dir = logFile.substr(0, logFile.rfind('/') + 1);
  ASSERT_EQ(chapFile.rfind(dir, 0), 0u);
  const std::vector<std::string> expected = {
      "E chap.tex:2  Undefined control sequence.",
      "W chap.tex:4  LaTeX Warning: Reference `x' undefined on input line 4.",
      "E main.tex:5  Undefined control sequence.",
  };
  EXPECT_EQ(window->list()->entries(), expected);

  // Enter on the second entry shows it as a step does.
  window->select();
  window->list()->focusItemNum(1);
  ui::Event enter = ui::Event::keyDown(ui::kbEnter, U'\r');
  window->list()->handleEvent(enter);
  EditWindow* source = FindEditorWindow(chapFile);
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(cursorLine(source), 4);
  EXPECT_EQ(logscan::logState().CurrentMessage, 1);

  // A step moves the list's selection along.
  StepMessage(chapFile, 4, true);
  EXPECT_EQ(window->list()->focused, 2);

  // Messages forgotten and the log gone: the list empties.
  logscan::ClearMessages();
  std::remove(logFile.c_str());
  RefreshMessageList();
  EXPECT_TRUE(window->list()->entries().empty());
}

}  // namespace
}  // namespace editor
