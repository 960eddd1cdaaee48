// Saving the configuration from the running shell: the file dialog, the
// group dialogs and the file written.
#include "shell/save_config_command.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <utility>

#include "config/message_texts.h"
#include "config/settings.h"
#include "config/text_numbers.h"
#include "setup_harness.h"
#include "shell/shell_commands.h"
#include "support/test_files.h"

namespace shell {
namespace {

namespace fs = std::filesystem;

// Drives the save command in a running shell by queued keys and then examines the file written and
// the change masks left in the settings; two small tables check the helpers that judge and propose
// file names. The programs below are the home configuration of the shell tests. They hold one TeX
// program, one draft printer and one tool, so a saved file shows by its entries which groups were
// chosen.
const char* kPrograms =
    "[Programs]\r\n"
    "TeXprg LaTeX=\r\n Program=sh\r\n CmdLine=-c true\r\n"
    "DraftPrinter Draft=\r\n Program=sh\r\n CmdLine=-c true\r\n"
    "Tool ~W~ord count=\r\n Program=sh\r\n CmdLine=-c true\r\n";

struct SaveConfigTest : testing::SetupShellTest {
  void SetUp() override {
    SetupShellTest::SetUp();
    writeHomeConfig(kPrograms);
    fs::create_directories(dir.file("doc"));
  }
  // Saves under name with the change masks preset and the group dialogs
  // answered with keys.
  void save(const std::string& name, std::uint16_t sections, std::uint16_t programs,
            const std::vector<ui::KeyCode>& groupKeys) {
    backend.pushKey(ui::kbEsc);  // the banner
    // Sets the masks inside the running shell, right before the save command, so that they hold
    // the preset values whatever start-up did to them.
    backend.probe([=] {
      config::settings().ChangedSections = sections;
      config::settings().ChangedPrograms = programs;
    });
    backend.push(ui::Event::command(cmSaveConfig));
    backend.pushText(name + "\r");
    for (ui::KeyCode k : groupKeys) backend.pushKey(k);
    runShell(dir.file("doc/book.tex"));
  }
};

TEST_F(SaveConfigTest, TheChosenGroupsAreWritten) {
  using config::kChangedPrograms;
  using config::kChangedTools;
  using config::kChangedVideo;
  struct Case {
    const char* name;
    std::string file;
    std::uint16_t sections, programs;
    // The groups dialog is answered first, then the programs dialog if that group is chosen. With
    // both masks 0, Space ticks the directories and Enter saves them; Enter alone finds no group
    // chosen and writes nothing.
    std::vector<ui::KeyCode> keys;
    std::vector<std::string> written;  // empty: no file
    std::vector<std::string> left;
    // Saving as QUILLBOX.CFG clears the mask; under another name it stays as preset, even after a
    // successful save.
    std::uint16_t sectionsAfter;
  } cases[] = {
      {"QUILLBOX.CFG in any case: everything, and the masks are cleared", "quillbox.cfg", kChangedVideo, 0, {},
       {"[Language]", "[Directories]", "[Formats]", "[Video]", "[Editor]", "TeXprg LaTeX=", "Draft=",
        "Tool ~W~ord count="},
       {}, 0},
      {"another name: the groups preset from the changes", "mine.cfg", kChangedVideo | kChangedTools, 0,
       {ui::kbEnter}, {"[Video]", "Tool ~W~ord count="}, {"[Directories]", "TeXprg", "Draft"},
       kChangedVideo | kChangedTools},
      {"a group added in the dialog", "mine.cfg", 0, 0, {ui::kbSpace, ui::kbEnter}, {"[Directories]"},
       {"[Video]", "[Programs]"}, 0},
      {"the programs chosen", "mine.cfg", kChangedPrograms, config::kKindTeXprg, {ui::kbEnter, ui::kbEnter},
       {"[Programs]", "TeXprg LaTeX="}, {"Draft", "Tool", "[Video]"}, kChangedPrograms},
      {"programs chosen, their dialog cancelled", "mine.cfg", kChangedPrograms, config::kKindTeXprg,
       {ui::kbEnter, ui::kbEsc}, {}, {}, kChangedPrograms},
      {"the groups cancelled", "mine.cfg", kChangedVideo, 0, {ui::kbEsc}, {}, {}, kChangedVideo},
      {"no group chosen", "mine.cfg", 0, 0, {ui::kbEnter}, {}, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.file("doc/" + c.file);
    // Several rows save to mine.cfg. A file left by one would bring up the replace question, which
    // takes a key meant for the groups dialog, and would fail the rows that expect no file.
    fs::remove(path);
    save(path, c.sections, c.programs, c.keys);
    if (c.written.empty()) {
      EXPECT_FALSE(fs::exists(path));
    } else {
      std::string text = test_support::ReadFile(path);
      EXPECT_TRUE(text.starts_with("[Quillbox V2.7]")) << text;
      for (const std::string& part : c.written) EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
      for (const std::string& part : c.left) EXPECT_EQ(text.find(part), std::string::npos) << part << "\n" << text;
    }
    EXPECT_EQ(config::settings().ChangedSections, c.sectionsAfter);
    // Comes after the check above, as it clears the mask compared there.
    config::ResetSettings();
  }
}

// A file that cannot be written is reported with the system's reason; the
// old file stays as it was and the settings stay marked as changed.
TEST_F(SaveConfigTest, AFileThatCannotBeWrittenIsReportedAndKept) {
  const std::string path = dir.file("doc/QUILLBOX.CFG");
  const std::string other = dir.file("other.cfg");
  dir.write("other.cfg", "[Quillbox V2.7]\r\n");
  if (geteuid() == 0) {
    // Root may write anywhere, but never through a link of another user.
    fs::create_symlink(other, path);
    // lchown changes the owner of the link itself, where chown would follow it to other.cfg.
    ASSERT_EQ(lchown(path.c_str(), 65534, 65534), 0);
  } else {
    dir.write("doc/QUILLBOX.CFG", "[Quillbox V2.7]\r\n");
    // The file is written first: without write permission the directory lets no entry be created,
    // renamed or removed. Read and execute permission remain, so the old contents can still be
    // compared.
    fs::permissions(dir.file("doc"), fs::perms::owner_read | fs::perms::owner_exec);
  }
  const std::string before = test_support::ReadFile(path);
  save(path, config::kChangedVideo, 0, {ui::kbAltY, ui::kbEsc});  // replace it; the error box
  // Only the part before the first carriage return is looked for, as one line of the screen;
  // without a carriage return, substr takes the whole text.
  const std::string cannotWrite = config::GetText(config::kTextCannotWrite);
  EXPECT_TRUE(backend.showed(cannotWrite.substr(0, cannotWrite.find('\r'))));
  EXPECT_EQ(test_support::ReadFile(path), before);
  EXPECT_EQ(test_support::ReadFile(other), "[Quillbox V2.7]\r\n");
  EXPECT_EQ(config::settings().ChangedSections, config::kChangedVideo);
  // Gives back the write permission, without which a run that is not root could not delete the
  // file inside. The checks above are EXPECTs, so a failed one does not skip this.
  fs::permissions(dir.file("doc"), fs::perms::owner_all);
}

// The main document goes before the current file, and its extension is replaced: book.tex with
// chap1.tex as current file gives book.CFG. Without either name the result is the pattern *.CFG.
TEST(ProposedConfigName, TheMainDocumentsNameWithCfg) {
  struct Case {
    const char* name;
    const char* mainFile;
    const char* currentFile;
    const char* proposed;
  } cases[] = {
      {"the main document", "/home/ann/book.tex", "/home/ann/chap1.tex", "/home/ann/book.CFG"},
      {"the current file without one", "", "/home/ann/chap1.tex", "/home/ann/chap1.CFG"},
      {"no document at all", "", "", "*.CFG"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    config::Settings s;
    s.MainFile = c.mainFile;
    s.CurrentFile = c.currentFile;
    EXPECT_EQ(ProposedConfigName(s), c.proposed);
  }
}

// Case is ignored and the end of the name decides: MYQUILLBOX.CFG counts, QUILLBOX.CFG.bak does
// not.
TEST(IsBaseConfigName, QuillboxCfgInAnyCase) {
  struct Case {
    const char* name;
    bool base;
  } cases[] = {
      {"/home/ann/QUILLBOX.CFG", true}, {"quillbox.cfg", true},     {"/x/Quillbox.Cfg", true},
      {"/x/MYQUILLBOX.CFG", true},      {"QUILLBOX.CFG.bak", false}, {"book.cfg", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsBaseConfigName(c.name), c.base);
  }
}

}  // namespace
}  // namespace shell
