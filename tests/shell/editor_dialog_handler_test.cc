// The shell's answers to the editor's requests, as the user meets them.
#include "shell/editor_dialog_handler.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "config/settings.h"
#include "editor/editor_hooks.h"
#include "editor/search.h"
#include "setup/scripted_desktop.h"
#include "shell_test_support.h"
#include "ui/commands.h"
#include "ui/history.h"
#include "ui/keys.h"

namespace shell {
namespace {

// Queues what a user would type, calls EditorDialogHandler directly with an editor request, and
// compares its answer, the screen, the records and the settings with a table row. A dialog runs
// inside the handler call, so the text, the screen probe and the closing key must be in the
// backend's queue beforehand. The handler gets the fixture's records by pointer, and these carry
// over from row to row as the shared settings would without their reset.
struct EditorDialogHandlerTest : setup::testing::DialogTest {
  testing::ScratchDir dir;
  editor::FileRequest file;
  editor::BlockFileRecord block;
  editor::FindRecord find;
  editor::LineNumberRecord line;
  ui::Point cursor{10, 5};

  void SetUp() override {
    DialogTest::SetUp();
    // The history block lies outside the fixture, so entries typed in an earlier test would still
    // be in it.
    ui::historyBlock().clear();
  }
};

// The rows run in one test body on the same records, so a row that checks a record afterwards also
// fills it in prepare.
TEST_F(EditorDialogHandlerTest, AnswersEachRequest) {
  const std::string oldName = dir.file("old.tex");
  struct Case {
    const char* name;
    int request;
    // Called after prepare, at the moment of the request; gives the record's address, or null to
    // pass none.
    std::function<void*()> info;
    std::function<void()> prepare;     // settings and records before the request
    std::vector<std::string> shown;    // what the screen shows while it asks
    std::string typed;
    ui::KeyCode last;                  // the key that ends the question; 0: none
    // A command such as cmOK, or kAnswerAll for the key a in the replace question. It is 0 for
    // request 11 and for a file request without a record.
    std::uint16_t answer;
    std::function<void()> check;       // the records and settings afterwards
  } cases[] = {
      {"out of memory", editor::kRequestOutOfMemory, [] { return nullptr; }, {},
       {"Not enough memory for the text"}, "", ui::kbEnter, ui::cmOK, {}},
      {"a file that cannot be read, with the reason", editor::kRequestReadError, [&] { return &file; },
       [&] { file = {"/x/a.tex", "Permission denied"}; },
       {"Cannot read the file", "/x/a.tex", "Permission denied"}, "", ui::kbEnter, ui::cmOK, {}},
      {"a file that cannot be written", editor::kRequestWriteError, [&] { return &file; },
       [&] { file = {"/x/a.tex", ""}; }, {"Error writing the file", "/x/a.tex"}, "", ui::kbEnter, ui::cmOK, {}},
      {"a file that cannot be created", editor::kRequestCreateError, [&] { return &file; },
       [&] { file = {"/x/a.tex", "No space left on device"}; },
       {"Cannot create the file", "No space left on device"}, "", ui::kbEnter, ui::cmOK, {}},
      {"the save question", editor::kRequestSaveChanged, [&] { return &file; },
       [&] { file = {"/x/a.tex", ""}; }, {"/x/a.tex", "has been modified. Save it?"}, "", ui::kbEsc,
       ui::cmCancel, {}},
      {"the save question when changes are saved without asking", editor::kRequestSaveChanged,
       [&] { return &file; }, [] { config::settings().EditorFlags = config::kEditorSaveWithoutAsking; }, {}, "", 0,
       ui::cmYes, {}},
      {"the untitled text's save question", editor::kRequestSaveUntitled, [&] { return &file; },
       [&] { file = {}; }, {"The untitled text has been"}, "", ui::kbEnter, ui::cmYes, {}},
      {"the name to save under", editor::kRequestSaveAsName, [&] { return &file; },
       [&] {
         file = {oldName, ""};
         // The record and the setting name the same file, so the new name must reach both: old.tex
         // becomes new.tex in file.fileName and in CurrentFile.
         config::settings().CurrentFile = oldName;
       },
       {"Save file as"}, "new.tex", ui::kbEnter, ui::cmOK,
       [&] {
         EXPECT_EQ(file.fileName, dir.file("new.tex"));
         EXPECT_EQ(config::settings().CurrentFile.view(), dir.file("new.tex"));
       }},
      {"the name to save an untitled text under", editor::kRequestSaveAsName, [&] { return &file; },
       [&] {
         file = {};
         // Not the main document: that one would be asked for again.
         config::settings().MainFile = dir.file("main.tex");
       },
       {"Save file as"}, "new.tex", ui::kbEnter, ui::cmOK,
       [&] { EXPECT_EQ(config::settings().CurrentFile.view(), dir.file("new.tex")); }},
      {"the name to save under, cancelled", editor::kRequestSaveAsName, [&] { return &file; },
       [&] {
         file = {oldName, ""};
         config::settings().CurrentFile = oldName;
       },
       {"Save file as"}, "new.tex", ui::kbEsc, ui::cmCancel,
       [&] {
         // new.tex was typed before Esc, so a handler that stored the name ahead of OK would fail
         // here.
         EXPECT_EQ(file.fileName, oldName);
         EXPECT_EQ(config::settings().CurrentFile.view(), oldName);
       }},
      {"another file's new name leaves the current file", editor::kRequestSaveAsName, [&] { return &file; },
       [&] {
         // The record names other.tex and CurrentFile old.tex; as they differ, saving under
         // new.tex must leave the setting at old.tex.
         file = {dir.file("other.tex"), ""};
         config::settings().CurrentFile = oldName;
       },
       {"Save file as"}, "new.tex", ui::kbEnter, ui::cmOK,
       [&] { EXPECT_EQ(config::settings().CurrentFile.view(), oldName); }},
      {"a block file", editor::kRequestBlockFileName, [&] { return &block; },
       [&] { block = {361, 363, 0x0011, {}}; }, {"Read block from file"}, "block.tex", ui::kbEnter, ui::cmOK,
       [&] { EXPECT_EQ(block.fileName, dir.file("block.tex")); }},
      {"the find dialog", editor::kRequestFindDialog, [&] { return &find; }, [&] { find = {}; }, {"Find"}, "abc",
       ui::kbEnter, ui::cmOK, [&] { EXPECT_STREQ(find.findText, "abc"); }},
      {"the replace question", editor::kRequestReplacePrompt, [&] { return &cursor; }, {},
       {"Replace this occurrence?"}, "", ui::keyCodeOfChar('a'), editor::kAnswerAll, {}},
      {"the line to go to", editor::kRequestLineNumber, [&] { return &line; }, [&] { line = {100, 5}; },
       {"Go to line"}, "42", ui::kbEnter, ui::cmOK, [&] { EXPECT_EQ(line.line, 42); }},
      {"nothing found", editor::kRequestNotFound, [] { return nullptr; }, {}, {"Search string not found."}, "",
       ui::kbEnter, ui::cmCancel, {}},
      {"a pattern that does not compile", editor::kRequestBadPattern, [] { return nullptr; }, {},
       {"The search text is not", "a valid regular expression."}, "", ui::kbEnter, ui::cmCancel, {}},
      {"a request the shell does not know", 11, [] { return nullptr; }, {}, {}, "", 0, 0, {}},
      {"a file request without its record", editor::kRequestSaveAsName, [] { return nullptr; }, {}, {}, "", 0, 0,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Rows change EditorFlags, CurrentFile and MainFile; without the reset, the flag for saving
    // without asking would still be set in the rows after it.
    config::ResetSettings();
    // Has to follow the reset, which would undo the settings made here. An empty std::function
    // throws when called, hence the condition.
    if (c.prepare) c.prepare();
    backend.pushText(c.typed);
    // Queued behind the typed text, so it looks at the dialog with the text already entered. It
    // holds c by reference and so must run within this pass, in the handler call or in the loop
    // that empties the queue.
    backend.probe([&] {
      for (const std::string& text : c.shown) EXPECT_TRUE(shows(text)) << text;
    });
    if (c.last != 0) backend.pushKey(c.last);
    EXPECT_EQ(EditorDialogHandler(c.request, c.info()), c.answer);
    if (c.check) c.check();
    // A question that was not asked leaves its probe and keys behind.
    if (c.shown.empty()) {
      // Events left in the queue would come ahead of the next row's input and answer its dialog.
      ui::Event leftOver;
      while (backend.poll(leftOver, 0)) {
      }
    }
  }
}

}  // namespace
}  // namespace shell
