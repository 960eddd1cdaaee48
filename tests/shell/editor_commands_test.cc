// The internal editor in the shell: the commands that open its windows,
// the desktop file that brings them back, and the questions of a window
// that closes with changes.
#include <gtest/gtest.h>

#include <filesystem>

#include "config/settings.h"
#include "editor/edit_window.h"
#include "editor/file_editor.h"
#include "editor/info_window.h"
#include "editor/syntax_colours.h"
#include "launch/placeholders.h"
#include "shell/kept_clipboard.h"
#include "shell/shell_app.h"
#include "shell/rescued_texts.h"
#include "shell/shell_commands.h"
#include "shell_test_support.h"
#include "support/test_files.h"
#include "ui/keys.h"
#include "ui/desktop.h"

namespace shell {
namespace {

const std::string kShippedTexts = "[Language]\r\nTextfile=" QB_SOURCE_DIR "/data/QUILLBOX.TXT\r\n";
const std::string kInternalEditor = "[Editor]\r\nUseInternalEditor=1\r\n";
const std::string kExternalEditor = "[Editor]\r\nUseInternalEditor=0\r\n";
const std::string kEditorProgram = "[Programs]\r\nEditor Vi=\r\n Program=vi\r\n CmdLine=%c\r\n";

ui::Event Key(ui::KeyCode code) { return ui::Event::keyDown(code, ui::charOfKeyCode(code)); }
ui::Event Letter(char c) { return ui::Event::keyDown(ui::keyCodeOfChar(c), c); }

// What the desktop's current window is, in a word and a file name.
std::string CurrentWindow(const ui::Application& app) {
  ui::View* current = app.desktop->current;
  if (auto* window = dynamic_cast<editor::EditWindow*>(current)) {
    if (window->isClipboardWindow()) return "clipboard";
    if (window->editor->fileName.empty()) return "untitled";
    return "edit " + std::filesystem::path(window->editor->fileName).filename().string();
  }
  if (dynamic_cast<editor::InfoWindow*>(current)) return "information";
  return current == nullptr ? "none" : "other";
}

struct EditorShellTest : testing::ShellHarness {
  void SetUp() override {
    ShellHarness::SetUp();
    dir.write("doc.tex", "\\section{One}\nfirst line\nsecond line\n");
    dir.write("main.tex", "\\input{doc}\n");
    launch::placeholderContext().editorFileName = "%e";
  }
};

TEST_F(EditorShellTest, CommandsOpenTheirWindows) {
  struct Case {
    const char* name;
    std::string settings;
    std::string tail;
    std::vector<ui::Event> events;
    std::string current;                  // the current window afterwards
    std::vector<std::array<int, 3>> runs;  // the programs run
    std::string editorFile;               // editorFileName afterwards
  } cases[] = {
      {"F4 edits the current file", kInternalEditor, "-N doc.tex", {Key(ui::kbF4)}, "edit doc.tex", {},
       "%e"},
      {"F4 runs the editor program", kExternalEditor + kEditorProgram, "-N doc.tex", {Key(ui::kbF4)},
       "none", {{kRunSlot, config::kSlotEditor, 1035}}, "%e"},
      {"Shift-F4 edits the main document", kInternalEditor, "-N main.tex doc.tex", {Key(ui::kbShiftF4)},
       "edit main.tex", {}, "%p"},
      {"Alt-F4 runs the other editor", kInternalEditor + kEditorProgram, "-N doc.tex",
       {Key(ui::kbAltF4)}, "none", {{kRunSlot, config::kSlotEditor, 1035}}, "%e"},
      {"Alt-F4 of the editor program is the internal editor", kExternalEditor + kEditorProgram, "-N doc.tex",
       {Key(ui::kbAltF4)}, "edit doc.tex", {}, "%e"},
      {"-E edits the file at once", kInternalEditor, "-E doc.tex", {}, "edit doc.tex", {}, "%e"},
      {"New gives an untitled window", kInternalEditor, "-N", {ui::Event::command(cmNewFile)}, "untitled", {}, "%e"},
      {"New after F4 takes the unchanged window", kInternalEditor, "-N doc.tex",
       {Key(ui::kbF4), ui::Event::command(cmNewFile)}, "untitled", {}, "%e"},
      {"the file window", kInternalEditor, "-N doc.tex", {ui::Event::command(cmFileWindow)}, "information", {},
       "%e"},
      {"the clipboard", kInternalEditor, "-N", {ui::Event::command(cmShowClipboard)}, "clipboard", {}, "%e"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeHomeConfig(kShippedTexts + c.settings);
    link.tail = c.tail;
    runs.clear();
    launch::placeholderContext().editorFileName = "%e";
    for (const ui::Event& e : c.events) backend.push(e);
    std::string current;
    inspect = [&](ShellApp& app) { current = CurrentWindow(app); };
    runShell(false, 0, {cmAbout});
    EXPECT_EQ(current, c.current);
    EXPECT_EQ(runs, c.runs);
    EXPECT_EQ(launch::placeholderContext().editorFileName.view(), c.editorFile);
  }
}

// The window list opens from Alt-0 and from a double click on the empty
// desktop, and brings the chosen window to the front.
TEST_F(EditorShellTest, WindowListChoosesAWindow) {
  writeHomeConfig(kShippedTexts + kInternalEditor + "[Editor]\r\nEditorFlags=5\r\n");
  link.tail = "-N doc.tex";
  struct Case {
    const char* name;
    std::vector<ui::Event> events;
    std::string shown;    // an entry of the list
    std::string current;  // the current window afterwards
  } cases[] = {
      // The second entry is focused: the window behind the front one.
      {"Alt-0", {Key(ui::kbF4), ui::Event::command(cmNewFile), Key(ui::kbAlt0), Key(ui::kbEnter)},
       "Edit: untitled", "edit doc.tex"},
      {"double click on the empty desktop",
       {ui::Event::mouseEvent(ui::evMouseDown, ui::Point{40, 12}, ui::mbLeftButton, true), Key(ui::kbEsc)},
       "Windows", "none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const ui::Event& e : c.events) backend.push(e);
    std::string current;
    inspect = [&](ShellApp& app) { current = CurrentWindow(app); };
    backend.screens.clear();
    runShell(false, 0, {cmAbout});
    EXPECT_TRUE(backend.showed(c.shown));
    EXPECT_EQ(current, c.current);
  }
}

// The editor's windows come back after a program run with their file,
// cursor, selection and bookmarks.
TEST_F(EditorShellTest, ARestartBringsTheEditorWindowsBack) {
  writeHomeConfig(kShippedTexts + kInternalEditor);
  link.tail = "-N doc.tex";
  // Bookmark 1 at line 2, column 3; then "co" of "second" selected.
  for (ui::KeyCode key : {ui::kbF4, ui::kbDown, ui::kbRight, ui::kbRight, ui::kbCtrlK}) backend.pushKey(key);
  backend.pushText("1");
  for (ui::KeyCode key : {ui::kbDown, ui::kbHome, ui::kbRight, ui::kbRight}) backend.pushKey(key);
  backend.pushKey(ui::kbRight, ui::kbShift);
  backend.pushKey(ui::kbRight, ui::kbShift);
  runShell(false, 0, {cmAbout});

  struct State {
    std::string window;
    editor::TextPos cursor, selectionStart, selectionEnd, bookmark;
  };
  auto stateOf = [](ShellApp& app) {
    auto* window = dynamic_cast<editor::EditWindow*>(app.desktop->current);
    if (window == nullptr) return State{CurrentWindow(app), -1, -1, -1, -1};
    const editor::FileEditor& e = *window->editor;
    return State{CurrentWindow(app), e.cursorPos(), e.selectionStart, e.selectionEnd, e.bookmark(1)};
  };
  const editor::TextPos second = 25;  // where "second line" starts
  State restored, afterJump;
  inspect = [&](ShellApp& app) { restored = stateOf(app); };
  runShell(true, 0, {cmAbout});
  EXPECT_EQ(restored.window, "edit doc.tex");
  EXPECT_EQ(restored.cursor, second + 4);
  EXPECT_EQ(restored.selectionStart, second + 2);
  EXPECT_EQ(restored.selectionEnd, second + 4);
  EXPECT_EQ(restored.bookmark, 14 + 2);

  // Ctrl-Q 1 goes to the bookmark.
  backend.pushKey(ui::kbCtrlQ);
  backend.pushText("1");
  inspect = [&](ShellApp& app) { afterJump = stateOf(app); };
  runShell(true, 0, {cmAbout});
  EXPECT_EQ(afterJump.cursor, 14 + 2);
}

// F2 and Shift-F2 reach the front editor; a new name comes from the file
// dialog, and the current file follows the text it named.
TEST_F(EditorShellTest, SaveAndSaveAsReachTheFrontEditor) {
  writeHomeConfig(kShippedTexts + kInternalEditor);
  const std::string original = "\\section{One}\nfirst line\nsecond line\n";
  struct Case {
    const char* name;
    std::vector<ui::Event> events;
    std::string savedAs;      // the file written
    std::string content;      // what it holds
    std::string window;       // the current window afterwards
    std::string currentFile;  // CurrentFile afterwards
    // With no main document, an untitled text saved under a new name is
    // offered as the main document; the test declines.
    bool offeredAsMain = false;
    std::string tail = "-N doc.tex";
  } cases[] = {
      {"F2 saves the file", {Key(ui::kbF4), Letter('x'), Key(ui::kbF2)}, "doc.tex", "x" + original,
       "edit doc.tex", "doc.tex"},
      {"Shift-F2 saves under a new name", {Key(ui::kbF4), Key(ui::kbShiftF2)}, "copy.tex", original,
       "edit copy.tex", "copy.tex"},
      {"F2 on an untitled text asks for its name", {ui::Event::command(cmNewFile), Letter('x'), Key(ui::kbF2)},
       "new.tex", "x", "edit new.tex", "doc.tex", true},
      // The main document's settings are read again: with a setting changed
      // before, the home configuration too, and the message file it names
      // rebuilds the menus while the editor's command runs.
      {"the main document under a new name is chosen again", {Key(ui::kbShiftF4), Key(ui::kbShiftF2)}, "book.tex",
       original, "edit book.tex", "book.tex", false, "-N doc.tex doc.tex"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dir.write("doc.tex", original);
    link.tail = c.tail;
    for (const ui::Event& e : c.events) backend.push(e);
    if (c.savedAs != "doc.tex") backend.pushText(c.savedAs + "\n");
    if (c.offeredAsMain) backend.push(Key(ui::kbEsc));
    if (c.tail != "-N doc.tex") backend.push(Key(ui::kbEnter));  // the main document, preset
    prepare = [&](ShellApp&) {
      if (c.tail != "-N doc.tex") config::settings().ChangedSections |= config::kChangedVideo;
    };
    std::string current;
    inspect = [&](ShellApp& app) { current = CurrentWindow(app); };
    runShell(false, 0, {cmAbout});
    prepare = nullptr;
    EXPECT_EQ(test_support::ReadFile(dir.file(c.savedAs)), c.content);
    EXPECT_EQ(current, c.window);
    EXPECT_EQ(config::settings().CurrentFile.view(), dir.file(c.currentFile));
    std::filesystem::remove(dir.file(c.savedAs));
  }
}

// The editor's syntax colours are application palette entries: they
// follow the configured colours at start-up and after every change.
TEST_F(EditorShellTest, SyntaxColoursFollowTheConfiguredColours) {
  writeHomeConfig(kShippedTexts + kInternalEditor);
  link.tail = "-N";
  const std::size_t firstSyntaxEntry = editor::kFirstSyntaxPaletteEntry - 1;  // palette entries count from 1
  ui::Attr atStart = 0, afterChange = 0, configured = 0;
  inspect = [&](ShellApp& app) {
    atStart = editor::SyntaxColours()[0];
    configured = config::settings().Colors[firstSyntaxEntry];
    config::settings().Colors[firstSyntaxEntry] = 0x4E;
    app.refreshDisplay();
    afterChange = editor::SyntaxColours()[0];
  };
  runShell(false, 0, {cmAbout});
  EXPECT_EQ(atStart, configured);
  EXPECT_EQ(afterChange, 0x4E);
}

// Closing a window whose text changed asks first; only what the user
// answers happens to the file and the text.
TEST_F(EditorShellTest, ClosingAChangedWindowAsks) {
  writeHomeConfig(kShippedTexts + kInternalEditor);
  const std::string original = "\\section{One}\nfirst line\nsecond line\n";
  struct Case {
    const char* name;
    ui::Event answer;
    std::string current;  // the current window after the answer
    std::string file;     // doc.tex afterwards
  } cases[] = {
      {"cancel keeps the window and the text", Key(ui::kbEsc), "edit doc.tex", original},
      {"yes saves and closes", Key(ui::kbEnter), "none", "x" + original},
      {"no closes without saving", Letter('n'), "none", original},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dir.write("doc.tex", original);
    link.tail = "-N doc.tex";
    backend.pushKey(ui::kbF4);
    backend.pushText("x");
    backend.pushKey(ui::kbAltF3);
    backend.push(c.answer);
    // A window kept with its changes asks again when the shell ends.
    afterQuit.clear();
    if (c.current != "none") afterQuit.push_back(Letter('n'));
    std::string current, text;
    inspect = [&](ShellApp& app) {
      current = CurrentWindow(app);
      if (auto* w = dynamic_cast<editor::EditWindow*>(app.desktop->current)) text = w->editor->text();
    };
    backend.screens.clear();
    runShell(false, 0, {cmAbout});
    EXPECT_TRUE(backend.showed("has been modified. Save it?"));
    EXPECT_EQ(current, c.current);
    if (c.current != "none") {
      EXPECT_EQ(text, "x" + original);
    }
    EXPECT_EQ(test_support::ReadFile(dir.file("doc.tex")), c.file);
  }
}

// Does what it is given to the shell when it sees kHangupCommand: ends it
// as a hangup or SIGTERM would, by default.
constexpr std::uint16_t kHangupCommand = 64999;
class HangupTrigger : public ui::View {
 public:
  explicit HangupTrigger(ShellApp& app, std::function<void(ShellApp&)> act = [](ShellApp& app) { app.hangup(); })
      : View(ui::Rect(0, 0, 0, 0)), app_(app), act_(std::move(act)) {
    options |= ui::ofPreProcess;
    eventMask = ui::evCommand;
  }
  void handleEvent(ui::Event& e) override {
    if (e.what != ui::evCommand || e.message.command != kHangupCommand) return;
    clearEvent(e);
    act_(app_);
  }

 private:
  ShellApp& app_;
  std::function<void(ShellApp&)> act_;
};

// A shell ended from outside asks nothing and replaces no file: each
// changed text goes to a new copy beside its file (or, untitled, in the
// temporary directory), and the next start names the copies.
TEST_F(EditorShellTest, AHangupKeepsChangedTextsInCopiesTheNextStartNames) {
  writeHomeConfig(kShippedTexts + kInternalEditor + "[Editor]\r\nEditorFlags=5\r\n");
  const std::string original = "\\section{One}\nfirst line\nsecond line\n";
  dir.write("doc.tex", original);
  dir.write("doc.tex.save", "an older copy");
  dir.write("main.tex", "\\input{doc}\n");
  link.tail = "-N doc.tex";
  backend.pushKey(ui::kbF4);
  backend.pushText("x");
  backend.push(ui::Event::command(cmNewFile));
  backend.pushText("untitled words");
  backend.push(ui::Event::command(kHangupCommand));
  prepare = [](ShellApp& app) { app.insert(new HangupTrigger(app)); };
  runShell(false, 0, {cmAbout});
  prepare = nullptr;
  // What was queued for an ordinary end stays unread.
  for (ui::Event e; !backend.queueEmpty();) backend.poll(e, 0);

  const std::string temp = link.tempDirPath();
  EXPECT_EQ(test_support::ReadFile(dir.file("doc.tex")), original);
  EXPECT_EQ(test_support::ReadFile(dir.file("doc.tex.save")), "an older copy");
  EXPECT_EQ(test_support::ReadFile(dir.file("doc.tex.save.1")), "x" + original);
  EXPECT_EQ(test_support::ReadFile(temp + "untitled.tex.save"), "untitled words");
  EXPECT_TRUE(std::filesystem::exists(temp + kRescueListName));

  backend.screens.clear();
  backend.pushKey(ui::kbEnter);  // the message that names the copies
  runShell(false, 0, {cmAbout});
  EXPECT_TRUE(backend.showed("from outside are kept in:"));
  EXPECT_TRUE(backend.showed("doc.tex.save.1"));
  EXPECT_TRUE(backend.showed("untitled.tex.save"));
  // Named once: the list is gone.
  EXPECT_FALSE(std::filesystem::exists(temp + kRescueListName));
}

// After an internal error the changed texts go to their copies as after a
// hangup, and the desktop file stays as it was: what is on the desktop
// may be what failed.
TEST_F(EditorShellTest, AfterAnInternalErrorChangedTextsAreKeptAndTheDesktopFileStays) {
  writeHomeConfig(kShippedTexts + kInternalEditor + "[Editor]\r\nEditorFlags=5\r\n");
  const std::string original = "first line\n";
  dir.write("doc.tex", original);
  link.tail = "-N doc.tex";
  runShell(false, 0, {cmAbout});
  const std::string desktopFile = link.tempDirPath() + kDesktopFileName;
  const std::string desktopBefore = test_support::ReadFile(desktopFile);
  ASSERT_FALSE(desktopBefore.empty());

  link.tail = "-N doc.tex";
  backend.pushKey(ui::kbF4);
  backend.pushText("x");
  backend.push(ui::Event::command(kHangupCommand));
  // The top of the shell caught an exception: the rescue, and the end
  // (without a question).
  prepare = [](ShellApp& app) {
    app.insert(new HangupTrigger(app, [](ShellApp& failed) {
      failed.rescueAfterFailure();
      failed.ui::Application::hangup();
    }));
  };
  runShell(false, 0, {cmAbout});
  prepare = nullptr;
  for (ui::Event e; !backend.queueEmpty();) backend.poll(e, 0);
  EXPECT_EQ(test_support::ReadFile(dir.file("doc.tex")), original);
  EXPECT_EQ(test_support::ReadFile(dir.file("doc.tex.save")), "x" + original);
  EXPECT_TRUE(std::filesystem::exists(link.tempDirPath() + kRescueListName));
  EXPECT_EQ(test_support::ReadFile(desktopFile), desktopBefore);
}

// The clipboard's text comes back after a program run, ready to paste; a
// kept file that is damaged gives an empty clipboard and nothing else.
TEST_F(EditorShellTest, TheClipboardKeepsItsTextOverARestart) {
  writeHomeConfig(kShippedTexts + kInternalEditor);
  const std::string original = "\\section{One}\nfirst line\nsecond line\n";
  struct Case {
    const char* name;
    std::string file;   // written over the kept clipboard before the restart; "" keeps it
    std::string text;   // doc.tex's text after Shift-Ins at its start
  } cases[] = {
      {"kept", "", "\\section" + original},
      {"a selection beyond the text", "QBCLIP 0 99\nabc", original},
      {"no header", "\\section", original},
      {"numbers that are not", "QBCLIP 0 x\nabc", original},
      {"a text of more than 64 KB", "QBCLIP 0 70000\n" + std::string(70000, 'a'), std::string(70000, 'a') + original},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dir.write("doc.tex", original);
    link.tail = "-N doc.tex";
    // "\section" cut to the clipboard; the file is left as it was.
    backend.pushKey(ui::kbF4);
    for (int i = 0; i < 8; ++i) backend.pushKey(ui::kbRight, ui::kbShift);
    backend.pushKey(ui::kbShiftDel);
    backend.pushKey(ui::kbCtrlQ);
    backend.pushText("r");
    afterQuit = {Letter('n')};
    runShell(false, 0, {cmAbout});
    afterQuit.clear();
    const std::string kept = link.tempDirPath() + kClipboardFileName;
    EXPECT_EQ(test_support::ReadFile(kept), "QBCLIP 0 8\n\\section");
    if (!c.file.empty()) dir.write(kept.substr(dir.path().string().size() + 1), c.file);

    backend.pushKey(ui::kbShiftIns);
    std::string text;
    inspect = [&](ShellApp& app) {
      if (auto* w = dynamic_cast<editor::EditWindow*>(app.desktop->current)) text = w->editor->text();
    };
    afterQuit = {Letter('n')};
    runShell(true, 0, {cmAbout});
    afterQuit.clear();
    inspect = nullptr;
    EXPECT_EQ(text, c.text);
  }
}

}  // namespace
}  // namespace shell
