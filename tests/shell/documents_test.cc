// The current file and the main document: the reload of a document's
// settings with its hint lines and configuration files, choosing the main
// document, the editor's save-as and block-file questions and the focus
// that follows the editor, on a memory screen with the shipped message file
// in a scratch directory.
#include "shell/documents.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/config_reader.h"
#include "config/message_texts.h"
#include "config/settings.h"
#include "editor/edit_window.h"
#include "editor/file_editor.h"
#include "editor/window_services.h"
#include "files/file_dialog.h"
#include "files/file_name_line.h"
#include "files/files_test_support.h"
#include "platform/current_directory.h"
#include "shell/document_hints.h"
#include "support/test_files.h"
#include "ui/desktop.h"
#include "ui/palette.h"

namespace shell {
namespace {

// Ends with a newline, so a section can follow it directly. It goes once at the head of a file:
// texts built with toolConfig already carry it, and more sections are simply appended after them.
constexpr const char* kHeader = "[Quillbox V2.7]\n";

// Drives modal code from one thread: a test first queues keys and actions on backend_, then calls
// the function under test, which takes them while its dialogs run. The actions leave what they saw
// in shown_ and dialogs_, and the test compares these after the call has returned.
class DocumentsTest : public files_test::DialogTest {
 protected:
  // documentLinks() is shared by all tests in the process, so a test starts with empty links and
  // sets just those it needs.
  DocumentsTest() {
    documentLinks() = {};
    makeDirectory("doc");
  }
  // Drops callbacks that hold references to a test's locals, such as the counter in
  // TheDocumentsSettingsAreReloaded, before another test could call them.
  ~DocumentsTest() override { documentLinks() = {}; }

  std::string doc(std::string_view name) const { return file("doc/" + std::string(name)); }
  // The mode is set by chmod after the file exists, because the umask would otherwise take bits
  // away: a file asked for as 0666 would commonly end up as 0644, and the case about files others
  // may write would test nothing.
  void writeDoc(std::string_view name, std::string_view content, unsigned mode = 0644) {
    makeFile("doc/" + std::string(name), content);
    chmod(doc(name).c_str(), mode);
  }
  // The order of the calls matters, since CurrentFormat is an index into this list: after adding A
  // and then B, a hint for B must give 1.
  static void addFormat(const std::string& name, const std::string& files = "*.tex;") {
    auto format = std::make_unique<config::FormatEntry>();
    format->Name = name;
    format->Files = files;
    config::settings().FormatList.append(std::move(format));
  }
  // Names come in list order, so comparing them also checks the order in which the configuration
  // files were read.
  static std::vector<std::string> toolNames() {
    std::vector<std::string> names;
    const config::ProgramList& tools = config::settings().ToolList;
    for (int i = 0; i < tools.size(); ++i) names.push_back(tools.at(i)->Name.str());
    return names;
  }
  // A configuration file that adds the tool name.
  static std::string toolConfig(const std::string& name) {
    return std::string(kHeader) + "[Programs]\nTool " + name + "=\n Program=true\n";
  }

  // Answers the next count message windows with a key, keeping the screen
  // each of them showed.
  void answerMessages(int count) {
    // Must be called before the code that shows the messages, as that code does not return until
    // its windows are answered. The action stands before the blank in the queue, so the screen is
    // copied while the window is still open. A count of 0 queues nothing.
    for (int i = 0; i < count; ++i) {
      backend_.pushAction([this] { shown_.push_back(screen()); });
      backend_.pushText(" ");
    }
  }
  // Whether the messages asked for appeared, each showing its text.
  void expectMessages(const std::vector<std::string>& texts) {
    // Events left in the queue mean that a message window did not come up to take them.
    EXPECT_EQ(backend_.queued(), 0u) << "fewer messages than expected";
    // Stops this helper before shown_ is indexed beyond its end. An ASSERT leaves the helper
    // alone, so the calling test carries on.
    ASSERT_EQ(shown_.size(), texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i)
      EXPECT_NE(shown_[i].find(texts[i]), std::string::npos) << texts[i] << " in\n" << shown_[i];
    // The next case of the same test counts its messages from zero.
    shown_.clear();
  }

  // The file dialog that runs now, or nullptr.
  files::FileDialog* runningDialog() { return dynamic_cast<files::FileDialog*>(app_->desktop->current); }
  // Checks the title and the name of the file dialog that runs when the
  // events queued so far have been taken.
  void expectDialog(int titleText, std::string name) {
    // The action runs after this function has returned, so it captures the title number and the
    // name by value.
    backend_.pushAction([this, titleText, name] {
      files::FileDialog* dialog = runningDialog();
      // On failure this leaves just the action, before the counter is raised, so the test's later
      // check of dialogs_ fails too.
      ASSERT_NE(dialog, nullptr);
      EXPECT_EQ(dialog->title, config::GetText(titleText));
      EXPECT_EQ(dialog->nameLine->name(), name);
      ++dialogs_;
    });
  }

  std::vector<std::string> shown_;
  // Number of file dialogs that an expectDialog action has found running. A test that compares it
  // per case sets it back itself.
  int dialogs_ = 0;
};

// Format A has index 0, which is also the value without a hint, and B has index 1. A result of 1
// therefore proves that the hint was found. With "1" the search ends at "first line" and the
// result stays 0; with "-1" the limit is so large that line two is reached.
TEST_F(DocumentsTest, ScanLinesSayHowManyLinesAreSearched) {
  struct Case {
    const char* name;
    const char* scanLines;
    std::string document;
    int format;
  } cases[] = {
      {"empty: the document is not read", "", "% !TEX format = B\n", 0},
      {"0: the document is not read", "0", "% !TEX format = B\n", 0},
      {"5 lines of a two-line document", "5", "first line\n% !TEX format = B", 1},
      {"a blank after the digits is no number", "5 ", "% !TEX format = B\n", 0},
      {"the line after the last one searched", "1", "first line\n% !TEX format = B\n", 0},
      {"a negative number counts unsigned", "-1", "first line\n% !TEX format = B\n", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    config::ResetSettings();
    addFormat("A");
    addFormat("B");
    // Kept as text, so the cases can hold values that are no number: "5 " with its blank counts
    // like an empty one, and the document is not read.
    config::settings().ScanLines = c.scanLines;
    writeDoc("main.tex", c.document);
    config::settings().MainFile = doc("main.tex");
    ApplyMainFileSettings();
    EXPECT_EQ(config::settings().CurrentFormat, c.format);
    expectMessages({});
  }
}

// A hint that names no configured format leaves the index at 0 and shows one message. The LaTeX
// and aTeX pair makes the dropped character visible: in "format =LaTeX" the L directly after the
// marker is lost, so the name is "aTeX" and the index 1.
TEST_F(DocumentsTest, FormatHintsChooseTheFormatOfThatName) {
  struct Case {
    const char* name;
    std::vector<std::string> formats;
    std::string document;
    int format;
    std::vector<std::string> messages;
  } cases[] = {
      {"the later of two hints wins", {"A", "B", "C"}, "% !TEX format = C\n% !TEX format = B\n", 1, {}},
      {"the character after the marker is dropped", {"LaTeX", "aTeX"}, "% !TEX format =LaTeX\n", 1, {}},
      {"blanks around the name", {"A", "plain TeX"}, "% !TEX format =   plain TeX  \n", 1, {}},
      {"after other text on the line", {"A", "B"}, "\\relax % !TEX format = B\n", 1, {}},
      {"a name no format has", {"A", "B"}, "% !TEX format = ConTeXt\n", 0, {"ConTeXt"}},
      {"no formats at all", {}, "% !TEX format = B\n", 0, {"No configured format is named"}},
      {"names compare exactly", {"A", "latex"}, "% !TEX format = LaTeX\n", 0, {"LaTeX"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    config::ResetSettings();
    for (const std::string& name : c.formats) addFormat(name);
    config::settings().ScanLines = "10";
    writeDoc("main.tex", c.document);
    config::settings().MainFile = doc("main.tex");
    // One window is expected per text. The answers are queued first, because ApplyMainFileSettings
    // waits inside the window for a key.
    answerMessages(static_cast<int>(c.messages.size()));
    ApplyMainFileSettings();
    EXPECT_EQ(config::settings().CurrentFormat, c.format);
    expectMessages(c.messages);
  }
}

TEST_F(DocumentsTest, HintLinesAreReadAsTheyAreWritten) {
  // The markers are taken from the loaded message texts and not written out here, so the cases
  // check that the shipped texts match the hint lines users write.
  const std::string formatMarker = config::GetText(config::kTextFormatHint);
  const std::string configMarker = config::GetText(config::kTextConfigHint);
  EXPECT_LE(formatMarker.size(), 31u);
  EXPECT_LE(configMarker.size(), 31u);
  struct Case {
    const char* name;
    std::string line;
    std::optional<std::string> format;
    std::optional<std::vector<std::string>> configs;
  } cases[] = {
      {"a format", "% !TEX format = plain TeX", "plain TeX", std::nullopt},
      {"no hint", "% !TEX root = main.tex", std::nullopt, std::nullopt},
      {"configuration files in order", "% !TEX config = a, b.cfg ,c", std::nullopt,
       std::vector<std::string>{"a.CFG", "b.cfg", "c.CFG"}},
      {"the configuration marker keeps the next character", "% !TEX config =a", std::nullopt,
       std::vector<std::string>{"a.CFG"}},
      {"empty parts name nothing", "% !TEX config = a,, b, ", std::nullopt,
       std::vector<std::string>{"a.CFG", "b.CFG"}},
      {"a dot in a directory is no extension", "% !TEX config = cfg.d/x", std::nullopt,
       std::vector<std::string>{"cfg.d/x.CFG"}},
      {"a long name stays whole", "% !TEX config = ../" + std::string(300, 'n') + ", b", std::nullopt,
       std::vector<std::string>{"../" + std::string(300, 'n') + ".CFG", "b.CFG"}},
  };
  // No value means that the line lacks the marker. Otherwise "a, b.cfg ,c" is split at its commas,
  // blanks around the parts are dropped, and ".CFG" is added where the last path component has no
  // dot: a.CFG, b.cfg, c.CFG. For "cfg.d/x" the dot belongs to the directory, which gives
  // cfg.d/x.CFG.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FormatHintName(c.line, formatMarker), c.format);
    EXPECT_EQ(ConfigHintNames(c.line, configMarker), c.configs);
  }
  EXPECT_EQ(FormatHintName("% !TEX format = A", ""), std::nullopt) << "an empty marker is in no line";
}

// The tool names tell which file was read. Both directories hold c.CFG and the first one listed
// wins, while a.CFG exists in the second alone. The "lower" case needs a file system that
// distinguishes case, as lower.cfg exists but lower.CFG is looked for.
TEST_F(DocumentsTest, ConfigurationHintsReadTheirFilesInOrder) {
  makeDirectory("first");
  makeDirectory("second");
  makeFile("first/b.cfg", toolConfig("b"));
  makeFile("first/c.CFG", toolConfig("c from first"));
  makeFile("second/a.CFG", toolConfig("a"));
  makeFile("second/c.CFG", toolConfig("c from second"));
  makeFile("second/lower.cfg", toolConfig("lower"));
  struct Case {
    const char* name;
    std::string hint;
    std::vector<std::string> tools;
    std::vector<std::string> messages;
  } cases[] = {
      {"each along the directories", "a, b.cfg ,c", {"a", "b", "c from first"}, {}},
      {"beside the document first", "near", {"near"}, {}},
      {"a file that is nowhere", "a, nothere", {"a"}, {"nothere.CFG"}},
      {"the added extension is upper case", "lower", {}, {"lower.CFG"}},
      {"a name on a line longer than 255 characters", std::string(240, 'l'), {"long"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    config::ResetSettings();
    // The hint stands on the document's second line, so a limit of 3 reaches it.
    config::settings().ScanLines = "3";
    // The second entry ends in "!!", which must not become part of the directory's name: a.CFG is
    // found through this entry.
    config::settings().TeXInputDirs = file("first") + ";" + file("second") + "!!";
    writeDoc("near.CFG", toolConfig("near"));
    // "% !TEX config = " has 16 characters, so with 240 more the hint line is 256 long, just above
    // 255. The file name itself, with its extension, has 244 and stays within the usual limit of
    // 255 bytes.
    writeDoc(std::string(240, 'l') + ".CFG", toolConfig("long"));
    writeDoc("main.tex", "\\documentclass{article}\n% !TEX config = " + c.hint + "\n");
    config::settings().MainFile = doc("main.tex");
    answerMessages(static_cast<int>(c.messages.size()));
    ApplyMainFileSettings();
    EXPECT_EQ(toolNames(), c.tools);
    expectMessages(c.messages);
  }
  EXPECT_EQ(FindHintedConfig(file("second/a.CFG"), doc(""), file("first")), file("second/a.CFG"))
      << "an absolute name is taken as it is";
  // The second directory does hold an a.CFG, but an absolute name is not searched for along the
  // directories.
  EXPECT_EQ(FindHintedConfig(file("first/a.CFG"), doc(""), file("second")), std::nullopt);
}

// Shadow shows which file had the last word: 2 in the home file, 3 in the one beside the document,
// 1 in the document's own. Without a change mark it keeps the 0 set here. With the mark the base
// files are read again and 3 wins over 2, then main.CFG makes it 1. The extra file's tool is there
// in each case, ahead of "own".
TEST_F(DocumentsTest, TheDocumentsSettingsAreReloaded) {
  makeDirectory("home");
  makeFile("home/QUILLBOX.CFG", std::string(kHeader) + "[Video]\nShadow=2\n");
  makeFile("extra.cfg", toolConfig("extra"));
  struct Case {
    const char* name;
    std::uint16_t changedSections;
    unsigned documentConfigMode;  // 0: none
    int shadow;
    std::vector<std::string> tools;
    std::vector<std::string> messages;
  } cases[] = {
      {"unchanged settings keep their values", 0, 0, 0, {"extra"}, {}},
      {"changed settings go back to the base", 0x0040, 0, 3, {"extra"}, {}},
      {"the document's own file comes last", 0x0040, 0644, 1, {"extra", "own"}, {}},
      {"a file others may write is not read", 0, 0666, 0, {"extra"}, {"main.CFG", "is not read"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    config::ResetSettings();
    config::Settings& s = config::settings();
    s.Shadow = 0;
    s.ChangedSections = c.changedSections;
    s.ExtraConfigFile = file("extra.cfg");
    // Something for the reload to clear: afterwards the print options must equal a default block.
    s.PrintOptions.FreeText = "landscape";
    writeDoc("QUILLBOX.CFG", std::string(kHeader) + "[Video]\nShadow=3\n");
    // An earlier case may have left its main.CFG in the scratch directory, and a case with mode 0
    // needs it gone.
    std::remove(doc("main.CFG").c_str());
    if (c.documentConfigMode)
      writeDoc("main.CFG", toolConfig("own") + "[Video]\nShadow=1\n", c.documentConfigMode);
    writeDoc("main.tex", "\\relax\n");
    s.MainFile = doc("main.tex");
    // Both callbacks add to this one counter, which must reach 2. They hold a reference to a local
    // of this iteration, so they are valid just until its end; the next case replaces them and the
    // fixture's destructor clears them.
    int cleared = 0;
    documentLinks().homeConfig = file("home/QUILLBOX.CFG");
    documentLinks().clearRunMessages = [&] { ++cleared; };
    documentLinks().clearPendingCommand = [&] { ++cleared; };
    // Here the texts of a case are parts of a single message, so one key answers them. That is
    // also why expectMessages, which expects a window per text, is not used for them below.
    answerMessages(c.messages.empty() ? 0 : 1);
    ApplyMainFileSettings();
    EXPECT_EQ(s.Shadow, c.shadow);
    EXPECT_EQ(toolNames(), c.tools);
    EXPECT_EQ(s.PrintOptions, config::PrintOptionsBlock{});
    EXPECT_EQ(cleared, 2) << "the run's messages and the pending command are forgotten";
    if (c.messages.empty()) {
      expectMessages({});
    } else {
      ASSERT_EQ(shown_.size(), 1u);
      for (const std::string& text : c.messages) EXPECT_NE(shown_[0].find(text), std::string::npos) << text;
      shown_.clear();
    }
  }
}

// Reading the base again when the document changes: a changed group whose
// values the base files do not all name stays as the user set it, and keeps
// its mark so that Save configuration still writes it.
TEST_F(DocumentsTest, ChangedGroupsTheBaseDoesNotBringBackKeepTheirMark) {
  // The home file names Shadow and nothing else, so of the changes below the reload can bring back
  // that value alone.
  makeDirectory("home");
  makeFile("home/QUILLBOX.CFG", std::string(kHeader) + "[Video]\nShadow=2\n");
  writeDoc("main.tex", "\\relax\n");
  struct Case {
    const char* name;
    std::function<void(config::Settings&)> change;
    // Bit masks: sections goes into ChangedSections and programs into ChangedPrograms. The second
    // pair holds what must be left of them after the reload.
    std::uint16_t sections, programs;          // the marks of the change
    std::uint16_t sectionsAfter, programsAfter;
  } cases[] = {
      {"an editor option the base does not name",
       [](config::Settings& s) { s.EditorFlags ^= config::kEditorAutoIndent; }, config::kChangedEditor, 0,
       config::kChangedEditor, 0},
      {"a value the base names comes back", [](config::Settings& s) { s.Shadow = 0; }, config::kChangedVideo, 0, 0,
       0},
      {"both: only the one left keeps its mark",
       [](config::Settings& s) {
         // Shadow returns to 2 from the home file, so the video mark goes. The base says nothing
         // of the auto-indent flag, so the editor mark must stay, or Save configuration would
         // leave the user's setting out.
         s.Shadow = 0;
         s.EditorFlags ^= config::kEditorAutoIndent;
       },
       config::kChangedVideo | config::kChangedEditor, 0, config::kChangedEditor, 0},
      {"a tool the base does not have",
       [](config::Settings& s) {
         auto tool = std::make_unique<config::ProgramEntry>();
         tool->Name = "mine";
         tool->Kind = config::kKindTool;
         // The list takes over the entry. No base file has this tool, so both the section's mark
         // and the tool kind's mark must survive.
         s.ToolList.append(std::move(tool));
       },
       config::kChangedPrograms, config::kKindTool, config::kChangedPrograms, config::kKindTool},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    config::ResetSettings();
    config::Settings& s = config::settings();
    s.Colors = ui::defaultAppPalette(static_cast<int>(app_->paletteKind())).entries();  // as a start has them
    documentLinks().homeConfig = file("home/QUILLBOX.CFG");
    // Puts the settings in the state of a program that has read its base, before the case changes
    // them. A false result means that the file was read without an error.
    ASSERT_FALSE(config::ReadConfig(file("home/QUILLBOX.CFG"), false));
    c.change(s);
    // Taken after the change, so the last check of the loop proves that the user's flags outlived
    // the reload.
    const std::uint16_t flags = s.EditorFlags;
    // The cases write to the settings directly, so the marks that go with such a change are set by
    // hand.
    s.ChangedSections = c.sections;
    s.ChangedPrograms = c.programs;
    s.MainFile = doc("main.tex");
    ApplyMainFileSettings();
    EXPECT_EQ(s.ChangedSections, c.sectionsAfter);
    EXPECT_EQ(s.ChangedPrograms, c.programsAfter);
    EXPECT_EQ(s.Shadow, 2);
    EXPECT_EQ(s.EditorFlags, flags);
  }
}

// The main document follows the answer, but the current file takes the chosen name only when there
// was none: "thesis" fills both, while "chapter.tex" leaves other.tex current. Clearing empties
// the main document and cancelling changes nothing.
TEST_F(DocumentsTest, ChoosingTheMainDocument) {
  makeFile("doc/chapter.tex");
  struct Case {
    const char* name;
    std::string currentBefore;
    std::string typed;        // empty: the clear button
    bool cancel;
    std::string mainAfter;
    std::string currentAfter;
  } cases[] = {
      {"an existing file", doc("other.tex"), "chapter.tex", false, doc("chapter.tex"), doc("other.tex")},
      {"a new name gets the TeX extension", "", "thesis", false, doc("thesis.tex"), doc("thesis.tex")},
      {"the clear button keeps the current file", doc("other.tex"), "", false, "", doc("other.tex")},
      {"cancelled", doc("other.tex"), "", true, doc("before.tex"), doc("other.tex")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    config::ResetSettings();
    config::settings().MainFile = doc("before.tex");
    config::settings().CurrentFile = c.currentBefore;
    (void)platform::ChangeDirectory(file("doc"));
    // The main document in use is preselected.
    expectDialog(config::kTextChooseMainTitle, doc("before.tex"));
    if (c.cancel) {
      backend_.pushKey(ui::kbEsc);
    } else if (c.typed.empty()) {
      // Alt+C presses the clear button, which ends the dialog without a name.
      backend_.pushKey(ui::kbAltC);
    } else {
      backend_.pushText(c.typed);
      backend_.pushKey(ui::kbEnter);
    }
    ChooseMain();
    EXPECT_EQ(config::settings().MainFile.view(), c.mainAfter);
    EXPECT_EQ(config::settings().CurrentFile.view(), c.currentAfter);
  }
  // One dialog for each of the four cases; the counter is not set back between them.
  EXPECT_EQ(dialogs_, 4);
}

// A second dialog follows when the saved text was the main document, or was untitled while there
// was no main document. Saving the current file under a new name moves CurrentFile without asking,
// and saving any other file touches neither setting.
TEST_F(DocumentsTest, SavingUnderANewNameTakesTheSettingsAlong) {
  struct Case {
    const char* name;
    std::string mainBefore, currentBefore, fileName;
    std::string typed;  // empty: cancel
    // The choose-main dialog that follows, with its preset; empty: none.
    std::string chooseMainPreset;
    std::string mainAfter, currentAfter;
    std::uint16_t answer;
  } cases[] = {
      {"the main document under a new name", doc("main.tex"), doc("main.tex"), doc("main.tex"), "new.tex",
       doc("new.tex"), doc("new.tex"), doc("new.tex"), ui::cmOK},
      {"the main document, cancelled", doc("main.tex"), doc("chap.tex"), doc("main.tex"), "", doc("main.tex"),
       doc("main.tex"), doc("chap.tex"), ui::cmCancel},
      {"an untitled text with no main document", "", doc("chap.tex"), "", "fresh.tex", doc("fresh.tex"),
       doc("fresh.tex"), doc("chap.tex"), ui::cmOK},
      {"the current file", doc("main.tex"), doc("chap.tex"), doc("chap.tex"), "part.tex", "", doc("main.tex"),
       doc("part.tex"), ui::cmOK},
      {"another file", doc("main.tex"), doc("chap.tex"), doc("notes.tex"), "memo.tex", "", doc("main.tex"),
       doc("chap.tex"), ui::cmOK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    config::ResetSettings();
    config::settings().MainFile = c.mainBefore;
    config::settings().CurrentFile = c.currentBefore;
    (void)platform::ChangeDirectory(file("doc"));
    // The number of dialogs is compared for each case, so it starts again from zero.
    dialogs_ = 0;
    // An untitled text has no name to offer, so the dialog starts with the pattern *.* in the
    // current directory.
    expectDialog(config::kTextSaveAsTitle, c.fileName.empty() ? doc("*.*") : c.fileName);
    if (c.typed.empty()) {
      backend_.pushKey(ui::kbEsc);
    } else {
      backend_.pushText(c.typed);
      backend_.pushKey(ui::kbEnter);
    }
    if (!c.chooseMainPreset.empty()) {
      expectDialog(config::kTextChooseMainTitle, c.chooseMainPreset);
      // Enter accepts the preset name, which makes the newly saved file the main document.
      backend_.pushKey(ui::kbEnter);
    }
    // The request carries the name both ways: the old one goes in, and the chosen one replaces it
    // only if the user confirms.
    editor::FileRequest request{c.fileName, {}};
    EXPECT_EQ(AskSaveAsName(request), c.answer);
    EXPECT_EQ(request.fileName, c.typed.empty() ? c.fileName : doc(c.typed));
    EXPECT_EQ(config::settings().MainFile.view(), c.mainAfter);
    EXPECT_EQ(config::settings().CurrentFile.view(), c.currentAfter);
    EXPECT_EQ(dialogs_, c.chooseMainPreset.empty() ? 1 : 2);
    // A key left over would mean that a dialog expected by this case did not open.
    EXPECT_EQ(backend_.queued(), 0u);
  }
}

TEST_F(DocumentsTest, BlockFilesAreAskedForWithTheEditorsTexts) {
  makeFile("doc/part.tex", "x");
  (void)platform::ChangeDirectory(file("doc"));
  // The first number is that of the dialog's title text, which is why expectDialog looks up 361 as
  // well.
  editor::BlockFileRecord record{361, 363, files::fdOKButton | files::fdHelpButton, {}};
  expectDialog(361, doc("*.tex"));
  backend_.pushText("part.tex");
  backend_.pushKey(ui::kbEnter);
  EXPECT_EQ(AskBlockFileName(record), ui::cmOK);
  EXPECT_EQ(record.fileName, doc("part.tex"));

  // After Esc the record must keep the name it came with, so it gets one that no dialog would
  // produce.
  record.fileName = "kept";
  backend_.pushKey(ui::kbEsc);
  EXPECT_EQ(AskBlockFileName(record), ui::cmCancel);
  EXPECT_EQ(record.fileName, "kept");
}

TEST_F(DocumentsTest, TheCurrentFileFollowsTheFocusedEditor) {
  writeDoc("a.tex", "a\n");
  writeDoc("b.tex", "b\n");
  struct Case {
    const char* name;
    std::string mainFile;
    std::uint16_t editorFlags;
    bool closeFirst;
    std::string currentAfter;
    bool reloaded;
  } cases[] = {
      {"with a main document", doc("main.tex"), config::kEditorFocusBringsDocumentSettings, false, doc("a.tex"),
       false},
      {"without one, settings follow", "", config::kEditorFocusBringsDocumentSettings, false, doc("a.tex"), true},
      {"without one, settings stay", "", 0, false, doc("a.tex"), false},
      {"an editor whose window is gone", "", config::kEditorFocusBringsDocumentSettings, true, doc("b.tex"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    config::ResetSettings();
    config::Settings& s = config::settings();
    s.MainFile = c.mainFile;
    s.CurrentFile = doc("b.tex");
    s.EditorFlags = c.editorFlags;
    // A marker for the reload: reading a document's settings resets the print options, so an empty
    // text afterwards shows that the reload took place.
    s.PrintOptions.FreeText = "x";
    editor::EditWindow* window = editor::OpenEditor(doc("a.tex"), true);
    ASSERT_NE(window, nullptr);
    const editor::FileEditor* fileEditor = window->editor;
    // The window leaves the desktop but is not deleted, so the editor pointer stays valid while no
    // window on the desktop holds it. EditorFocused must then leave b.tex as the current file.
    if (c.closeFirst) app_->desktop->remove(window);
    EditorFocused(fileEditor);
    EXPECT_EQ(s.CurrentFile.view(), c.currentAfter);
    EXPECT_EQ(s.PrintOptions.FreeText.empty(), c.reloaded);
    // Once removed, the window belongs to the test and is deleted directly. Otherwise the desktop
    // still holds it and has to take it out as well.
    if (c.closeFirst)
      delete window;
    else
      app_->desktop->destroy(window);
  }
}

TEST_F(DocumentsTest, TheFrontEditorsFileBecomesTheMainDocument) {
  struct Case {
    const char* name;
    std::string window;  // "-": none; empty: an untitled text
    std::string mainAfter;
  } cases[] = {
      {"a file's window, saved first", "a.tex", doc("a.tex")},
      {"no editor window: the current file", "-", doc("current.tex")},
      {"an untitled text left unnamed", "", doc("before.tex")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    config::ResetSettings();
    config::Settings& s = config::settings();
    s.MainFile = doc("before.tex");
    s.CurrentFile = doc("current.tex");
    s.PrintOptions.FreeText = "x";
    writeDoc("a.tex", "old\n");
    editor::EditWindow* window = nullptr;
    // "-" opens no window, whereas an empty name opens an untitled one, so the two cannot share a
    // value.
    if (c.window != "-") {
      window = editor::OpenEditor(c.window.empty() ? std::string() : doc(c.window), true);
      ASSERT_NE(window, nullptr);
      // Leaves an unsaved change in front of the "old" on disk. Finding "new old" in the file
      // afterwards proves that the text was saved before it became the main document.
      window->editor->insertText("new ", false);
    }
    MainFromWindow();
    EXPECT_EQ(s.MainFile.view(), c.mainAfter);
    if (c.window == "a.tex") {
      EXPECT_EQ(test_support::ReadFile(doc("a.tex")), "new old\n");
    }
    // The marker text must be gone exactly when the main document changed, and must survive when
    // before.tex stays.
    EXPECT_EQ(s.PrintOptions.FreeText.empty(), c.mainAfter != doc("before.tex")) << "the settings follow";
    if (window) {
      // The untitled text is still unsaved here; the mark is taken back before its window is
      // destroyed.
      window->editor->modified = false;
      app_->desktop->destroy(window);
    }
  }
}

// Blanks may precede the percent sign and surround the equals sign, but there must be one between
// !TEX and the key, and the key must be root as a whole: "rootfile" does not count. The name is
// returned as written, so "main" gets no extension at this stage.
TEST_F(DocumentsTest, RootLinesNameTheMainDocument) {
  struct Case {
    const char* name;
    std::string line;
    std::optional<std::string> root;
  } cases[] = {
      {"the usual form", "% !TEX root = ../thesis.tex", "../thesis.tex"},
      {"no blanks", "%!TEX root=main.tex", "main.tex"},
      {"letters in any case, blanks kept inside", "  %  !tex ROOT =  my thesis.tex  ", "my thesis.tex"},
      {"TeXstudio's spelling", "% !TeX root = main", "main"},
      {"another key", "% !TEX rootfile = a.tex", std::nullopt},
      {"no blank before the key", "% !TEXroot = a.tex", std::nullopt},
      {"no exclamation mark", "% TEX root = a.tex", std::nullopt},
      {"no name", "% !TEX root =   ", std::nullopt},
      {"not at the start of the line", "\\input{a} % !TEX root = a.tex", std::nullopt},
      {"the format marker", "% !TEX format = LaTeX", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RootHintName(c.line), c.root);
  }
}

// The name is resolved against the directory of the file that holds the line: from doc/chapters,
// ../thesis.tex is doc/thesis.tex, and ../thesis gains its extension on the way. A document that
// does not exist, or the file itself, is not taken.
TEST_F(DocumentsTest, TheCurrentFilesRootLineChoosesTheMainDocument) {
  makeDirectory("doc/chapters");
  writeDoc("thesis.tex", "\\documentclass{book}\n");
  writeDoc("notes.tex", "notes\n");
  struct Case {
    const char* name;
    std::string chapter;  // the current file's text
    std::string scanLines;
    std::string mainBefore;
    bool chosenByUser;
    std::string mainAfter;
  } cases[] = {
      {"relative to the file's directory", "% !TEX root = ../thesis.tex\n", "10", "", false, doc("thesis.tex")},
      {"the extension added", "x\n%!TEX root=../thesis\n", "10", "", false, doc("thesis.tex")},
      {"replaces a main document from another root line", "% !TEX root = ../thesis.tex\n", "10", doc("notes.tex"),
       false, doc("thesis.tex")},
      {"the user's choice wins", "% !TEX root = ../thesis.tex\n", "10", doc("notes.tex"), true, doc("notes.tex")},
      {"beyond ScanLines", "a\nb\n% !TEX root = ../thesis.tex\n", "2", "", false, ""},
      {"ScanLines empty", "% !TEX root = ../thesis.tex\n", "", "", false, ""},
      {"a missing document", "% !TEX root = ../none.tex\n", "10", "", false, ""},
      {"the file itself", "% !TEX root = chapter.tex\n", "10", "", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    config::ResetSettings();
    config::Settings& s = config::settings();
    documentLinks().stateDirectory = file("");
    // Takes back a choice made by an earlier case. While such a choice stands, FollowRootHint
    // leaves the main document alone.
    ForgetChosenMain(file(""));
    writeDoc("chapters/chapter.tex", c.chapter);
    s.ScanLines = c.scanLines;
    s.CurrentFile = doc("chapters/chapter.tex");
    // The third and fourth cases both start from notes.tex and differ only in how it got there.
    // Choosing it in the dialog records it as the user's decision; assigning MainFile does not, so
    // a root line may replace it.
    if (c.chosenByUser) {
      (void)platform::ChangeDirectory(file("doc"));
      backend_.pushText(c.mainBefore);
      backend_.pushKey(ui::kbEnter);
      ChooseMain();
    } else {
      s.MainFile = c.mainBefore;
    }
    s.PrintOptions.FreeText = "x";
    const bool followed = FollowRootHint();
    EXPECT_EQ(s.MainFile.view(), c.mainAfter);
    // The result must say whether the main document really changed, as the reload of its settings
    // goes with it.
    EXPECT_EQ(followed, c.mainAfter != c.mainBefore);
    EXPECT_EQ(s.PrintOptions.FreeText.empty(), followed) << "the main document's settings are read";
  }
  // A new session forgets the user's choice.
  writeDoc("chapters/chapter.tex", "% !TEX root = ../thesis.tex\n");
  // The settings are not reset after the loop, so CurrentFile is still the chapter that was just
  // rewritten with a valid root line.
  config::settings().ScanLines = "10";
  backend_.pushText(doc("notes.tex"));
  backend_.pushKey(ui::kbEnter);
  ChooseMain();
  // The root line is found within the limit, yet notes.tex stays because the user chose it. Once
  // that choice is forgotten, the same call with the same settings succeeds.
  EXPECT_FALSE(FollowRootHint());
  ForgetChosenMain(file(""));
  EXPECT_TRUE(FollowRootHint());
  EXPECT_EQ(config::settings().MainFile.view(), doc("thesis.tex"));
}

}  // namespace
}  // namespace shell
