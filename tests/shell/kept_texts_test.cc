// Texts the user chose not to save before a program run come back after
// it, still changed; a kept record that is damaged or someone else's is
// left out; a text whose window does not come back goes to a copy. "No"
// when the shell quits throws the text away.
#include "shell/kept_texts.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "config/command_numbers.h"
#include "editor/edit_window.h"
#include "editor/file_editor.h"
#include "launch/placeholders.h"
#include "shell/shell_app.h"
#include "shell_test_support.h"
#include "support/other_user.h"
#include "support/test_files.h"
#include "ui/desktop.h"
#include "ui/keys.h"

namespace shell {
namespace {

const std::string kSettings =
    "[Language]\r\nTextfile=" QB_SOURCE_DIR "/data/QUILLBOX.TXT\r\n[Editor]\r\nUseInternalEditor=1\r\n";
const std::string kOriginal = "\\section{One}\nfirst line\n";

// Ends the shell for a program run, as the runner does, when it sees
// kRunCommand: the windows are asked first.
constexpr std::uint16_t kRunCommand = 64998;
class RunTrigger : public ui::View {
 public:
  explicit RunTrigger(ShellApp& app) : View(ui::Rect(0, 0, 0, 0)), app_(app) {
    options |= ui::ofPreProcess;
    eventMask = ui::evCommand;
  }
  void handleEvent(ui::Event& e) override {
    if (e.what != ui::evCommand || e.message.command != kRunCommand) return;
    clearEvent(e);
    if (app_.desktop->valid(config::cmCloseForRun)) app_.endForRun();
  }

 private:
  ShellApp& app_;
};

// What the front editor holds after the restart.
struct FrontEditor {
  std::string text;
  bool changedOnDisk = false;
  editor::TextPos cursor = -1;
};

using KeptTextsTest = testing::ShellHarness;

TEST_F(KeptTextsTest, TextsNotSavedBeforeARunComeBackAfterIt) {
  struct Case {
    const char* name;
    // Done between the two shells, given the kept record's path.
    std::function<void(const testing::ScratchDir&, const std::string&)> between;
    bool needsOtherUser;
    std::string text;
    bool modified;       // Alt-X asks about the text
    bool changedOnDisk;
    int messages;       // message boxes the restart shows (each closed with Enter)
    std::string copy;   // doc.tex.save afterwards, "" for none
    bool restart = true;  // the next start is the one after the run
  } cases[] = {
      {"kept", [](const testing::ScratchDir&, const std::string&) {}, false, "typed " + kOriginal, true, false, 0, ""},
      {"the run changed the file",
       [](const testing::ScratchDir& d, const std::string&) { d.write("doc.tex", kOriginal + "by the run\n"); },
       false, "typed " + kOriginal, true, true, 0, ""},
      {"a damaged record",
       [](const testing::ScratchDir&, const std::string& kept) {
         test_support::WriteFile(kept, "QBKEPT 1\nT 999 3 0 0 0 0 0 0 0 0\nabc\nEND\n", 0600);
       },
       false, kOriginal, false, false, 0, ""},
      {"a cut record",
       [](const testing::ScratchDir&, const std::string& kept) {
         std::string content = test_support::ReadFile(kept);
         test_support::WriteFile(kept, content.substr(0, content.size() - 6), 0600);
       },
       false, kOriginal, false, false, 0, ""},
      {"another user's record",
       [](const testing::ScratchDir&, const std::string& kept) {
         ASSERT_EQ(chown(kept.c_str(), test_support::kOtherUserId, test_support::kOtherUserId), 0);
       },
       true, kOriginal, false, false, 0, ""},
      // No longer a file an editor opens: the window is not opened again.
      {"the window does not come back",
       [](const testing::ScratchDir& d, const std::string&) {
         std::filesystem::remove(d.file("doc.tex"));
         std::filesystem::create_directory(d.file("doc.tex"));
       },
       false,
       "", false, false, 2, "typed " + kOriginal},
      // The launcher was ended during the run; the user starts afresh.
      {"a fresh start", [](const testing::ScratchDir&, const std::string&) {}, false, "", false, false, 1,
       "typed " + kOriginal, false},
  };
  writeHomeConfig(kSettings);
  launch::placeholderContext().editorFileName = "%e";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.needsOtherUser && geteuid() != 0) continue;
    std::filesystem::remove_all(dir.file("doc.tex"));  // a case may leave a directory there
    dir.write("doc.tex", kOriginal);
    link.tail = "-N doc.tex";
    backend.pushKey(ui::kbF4);
    backend.pushText("typed ");
    backend.push(ui::Event::command(kRunCommand));
    backend.push(ui::Event::keyDown(ui::keyCodeOfChar('n'), 'n'));  // not saved now
    prepare = [](ShellApp& app) { app.insert(new RunTrigger(app)); };
    runShell(false, 0, {config::cmAbout});
    prepare = nullptr;
    for (ui::Event e; !backend.queueEmpty();) backend.poll(e, 0);
    EXPECT_EQ(test_support::ReadFile(dir.file("doc.tex")), kOriginal);  // the run sees the file as saved
    const std::string kept = link.tempDirPath() + kKeptTextsFileName;
    ASSERT_TRUE(std::filesystem::exists(kept));
    c.between(dir, kept);

    FrontEditor front;
    inspect = [&](ShellApp& app) {
      if (auto* w = dynamic_cast<editor::EditWindow*>(app.desktop->current))
        front = {w->editor->text(), w->editor->changedOnDisk(), w->editor->cursorPos()};
    };
    backend.screens.clear();
    for (int i = 0; i < c.messages; ++i) backend.pushKey(ui::kbEnter);
    afterQuit = {ui::Event::keyDown(ui::keyCodeOfChar('n'), 'n')};  // Alt-X: no, throw the text away
    runShell(c.restart, 0, {config::cmAbout});
    afterQuit.clear();
    inspect = nullptr;
    for (ui::Event e; !backend.queueEmpty();) backend.poll(e, 0);
    EXPECT_EQ(front.text, c.text);
    EXPECT_EQ(backend.showed("has been modified. Save it?"), c.modified);
    EXPECT_EQ(front.changedOnDisk, c.changedOnDisk);
    if (c.modified) {
      EXPECT_EQ(front.cursor, 6);
    }
    EXPECT_FALSE(std::filesystem::exists(kept));
    EXPECT_EQ(test_support::ReadFile(dir.file("doc.tex.save")), c.copy);
    std::filesystem::remove(dir.file("doc.tex.save"));
  }
}

}  // namespace
}  // namespace shell
