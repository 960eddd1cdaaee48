// The directory, format, environment and language dialogs, driven by keys.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "config/message_texts.h"
#include "launch/directories_dialog.h"
#include "launch/environments_dialog.h"
#include "launch/format_dirs_dialog.h"
#include "launch/formats_dialog.h"
#include "launch/language_dialog.h"
#include "launch/program_entry_dialog.h"
#include "launch/scratch_files.h"
#include "setup/scripted_desktop.h"
#include "support/test_files.h"

namespace launch {
namespace {

using setup::testing::FocusedLine;

// Runs each dialog from a queue filled beforehand: keys, typed text and probes are pushed first,
// then the dialog is called and works through them in that order until it closes. A probe is a
// function run at its place in the queue, so it sees the dialog as the keys before it left it.
// What came of it is read from the return value, the settings and ChangedSections. A scratch
// directory supplies directories and files that exist, while paths under /nowhere serve as missing
// ones. Two plain tests check the text functions behind the fields without a screen.
struct SetupDialogsTest : setup::testing::DialogTest {
  testing::ScratchFiles files;
  std::string tex = files.directory("tex");
  config::Settings& s = config::settings();

  // Expects the dialog still open with the cursor at pos in the field
  // holding text.
  void expectRefusedAt(const std::string& text, int pos = 0) {
    // The probe runs later, when this function has long returned, so it takes text and pos by
    // value; references would be dangling by then.
    backend.probe([text, pos] {
      ui::InputLine* line = FocusedLine();
      ASSERT_NE(line, nullptr);
      EXPECT_EQ(line->text(), text);
      EXPECT_EQ(line->curPos, pos);
    });
  }
  // Expects the focused field to hold text.
  void expectFocusedField(const std::string& text) {
    backend.probe([text] {
      ui::InputLine* line = FocusedLine();
      ASSERT_NE(line, nullptr);
      EXPECT_EQ(line->text(), text);
    });
  }
};

TEST(CheckScanLines, NumbersWithBlanksAround) {
  struct Case {
    const char* text;
    bool valid;
    // Index of the first character that does not fit, 0 for a valid text. In "2 3" it is the
    // second number at 2, in "- 5" the blank after the sign at 1, and for a sign alone the sign
    // itself at 0.
    std::size_t badPos;
  } cases[] = {
      {"20", true, 0},   {"-20", true, 0}, {"  20  ", true, 0}, {"", true, 0},    {"   ", true, 0},
      {"2a", false, 1},  {"-", false, 0},  {"- 5", false, 1},   {"2 3", false, 2}, {"--2", false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string text = c.text;
    setup::CheckResult r = CheckScanLines(text);
    EXPECT_EQ(r.valid, c.valid);
    EXPECT_EQ(r.badPos, c.badPos);
  }
}

TEST(TidyEnvironmentText, EmptyLinesAndTheFinalBreakGo) {
  // Only lines without any character go. Thus "A=1", two empty lines and "B=2" with a final break
  // become two lines with one break between them, while a line holding a single blank stays.
  struct Case {
    const char* text;
    const char* tidy;
  } cases[] = {
      {"A=1\r\nB=2", "A=1\r\nB=2"},
      {"A=1\r\n\r\n\r\nB=2\r\n", "A=1\r\nB=2"},
      {"\r\nA=1", "A=1"},
      {"\r\n\r\n", ""},
      {"", ""},
      {" \r\nA=1", " \r\nA=1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TidyEnvironmentText(c.text), c.tidy);
  }
}

TEST_F(SetupDialogsTest, DirectorySettingsMustNameExistingDirectories) {
  // Gives %Pp something to stand for: the directory of the main document, which exists.
  s.MainFile = tex + "/book.tex";
  backend.pushKey(ui::kbAltE);  // TeX directory, the first setting
  backend.pushText("/nowhere/tex\r");
  expectRefusedAt("/nowhere/tex");
  // Typing after the refusal replaces the whole refused text. The check looks at the expanded
  // directory, but the setting keeps the placeholder as typed.
  backend.pushText("%Pp\r");
  backend.pushKey(ui::kbEnter);
  EXPECT_TRUE(DirectoriesDialog(s));
  EXPECT_EQ(s.TeXDir, "%Pp");
  EXPECT_EQ(s.ChangedSections, config::kChangedDirectories);
}

TEST_F(SetupDialogsTest, TheDirectoryDialogIsCentredOverItsList) {
  // The user has moved the list up and to the left.
  backend.probe([] {
    ui::Group* list = ui::modalGroup();
    ASSERT_NE(list, nullptr);
    // Off the centre of the desktop, so that a dialog centred on the desktop instead of on its
    // list would fail the comparison.
    list->moveTo(8, 0);
  });
  backend.pushKey(ui::kbAltE);
  backend.probe([] {
    ui::InputLine* line = FocusedLine();
    ASSERT_NE(line, nullptr);
    ui::View* dialog = line->owner;
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->owner, nullptr);
    // The list dialog is the view behind it, centred on the desktop.
    const std::vector<ui::View*>& views = dialog->owner->subviews();  // back to front
    auto at = std::find(views.begin(), views.end(), dialog);
    // Being at the very back would leave nothing before it, and stepping back from begin() is
    // undefined.
    ASSERT_TRUE(at != views.end() && at != views.begin());
    ui::View* list = *(at - 1);
    const ui::Rect d = dialog->getBounds(), l = list->getBounds();
    // The sum of two opposite edges is twice the centre, so a difference of 2 allows one cell. An
    // odd difference in width cannot be split evenly: edges 10 and 40 give 50, edges 11 and 40
    // give 51.
    EXPECT_LE(std::abs((d.a.x + d.b.x) - (l.a.x + l.b.x)), 2) << "horizontally";
    EXPECT_LE(std::abs((d.a.y + d.b.y) - (l.a.y + l.b.y)), 2) << "vertically";
  });
  // One Esc for the directory's dialog and one for the list, which then reports that nothing was
  // accepted.
  backend.pushKey(ui::kbEsc);
  backend.pushKey(ui::kbEsc);
  EXPECT_FALSE(DirectoriesDialog(s));
}

TEST_F(SetupDialogsTest, AnInvalidDirectorySettingKeepsTheListOpen) {
  // Set directly, past the check that the setting's own dialog would make, so the list's OK is the
  // first to find it.
  s.TempDir = "/nowhere/tmp";
  backend.pushKey(ui::kbEnter);
  backend.pushKey(ui::kbEsc);  // the error box; the directory's dialog follows
  expectFocusedField("/nowhere/tmp");
  // Clears the field, so that the directory typed next is all it holds.
  backend.pushKey(ui::kbCtrlY);
  backend.pushText(tex + "\r");
  backend.pushKey(ui::kbEnter);
  EXPECT_TRUE(DirectoriesDialog(s));
  EXPECT_EQ(s.TempDir, tex);
}

// What TeX's lists allow is no temporary directory: the list stays open on
// the TempDir setting until it names one directory that is there.
TEST_F(SetupDialogsTest, TheTemporaryDirectoryMustBeOneExistingDirectory) {
  struct Case {
    const char* name;
    std::string tempDir;
  } cases[] = {
      {"TeX's !! before it", "!!" + tex},
      {"a list", tex + ";" + tex},
      {"a blank before a missing one", " /nowhere/tmp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    s.TempDir = c.tempDir;
    backend.pushKey(ui::kbEnter);
    backend.pushKey(ui::kbEsc);  // the error box; the directory's dialog follows
    // The refused text comes back exactly as it was set, with its leading !!, semicolon or blank,
    // for the user to correct.
    expectFocusedField(c.tempDir);
    backend.pushKey(ui::kbCtrlY);
    backend.pushText(tex + "\r");
    backend.pushKey(ui::kbEnter);
    EXPECT_TRUE(DirectoriesDialog(s));
    EXPECT_EQ(s.TempDir, tex);
  }
}

TEST_F(SetupDialogsTest, FormatDirectoriesAreCheckedAndStoredOnlyWithOk) {
  s.FormatDirs = tex;
  // Tab order: four slot buttons, the box, auxiliary files, format dirs.
  for (int i = 0; i < 6; ++i) backend.pushKey(ui::kbTab);
  backend.pushText("/nowhere/fmt\r");
  expectRefusedAt("/nowhere/fmt");
  backend.pushKey(ui::kbEsc);
  EXPECT_FALSE(FormatDirsDialog(s));
  EXPECT_EQ(s.FormatDirs, tex);
  // The dialog is opened anew and starts at its first control, so the same six tabs are needed
  // again.
  for (int i = 0; i < 6; ++i) backend.pushKey(ui::kbTab);
  // The double slash, TeX's mark for searching subdirectories too, passes the check and is stored
  // with the directory.
  backend.pushText(tex + "//\r");
  EXPECT_TRUE(FormatDirsDialog(s));
  EXPECT_EQ(s.FormatDirs, tex + "//");
  EXPECT_EQ(s.ChangedSections, config::kChangedFormatDirs);
}

TEST_F(SetupDialogsTest, ChangingOnlyTheFocusedFormatMarksTheFormats) {
  for (const char* name : {"LaTeX", "plain"}) {
    auto f = std::make_unique<config::FormatEntry>();
    f->Name = name;
    f->Filename = std::string(name) + ".fmt";
    s.FormatList.append(std::move(f));
  }
  backend.pushKey(ui::kbEnter);
  // Enter without moving changes nothing, so the dialog returns false and marks no section,
  // although it was closed with OK.
  EXPECT_FALSE(FormatsDialog(s));
  EXPECT_EQ(s.ChangedSections, 0);
  backend.pushKey(ui::kbDown);
  backend.pushKey(ui::kbEnter);
  EXPECT_TRUE(FormatsDialog(s));
  // Down moved the focus from entry 0 to entry 1. The list itself is the same as before, so the
  // new focus alone makes this a change.
  EXPECT_EQ(s.CurrentFormat, 1);
  EXPECT_EQ(s.ChangedSections, config::kChangedFormats);
}

TEST_F(SetupDialogsTest, ScanLinesAreCheckedInTheFormatsDialog) {
  s.ScanLines = "10";
  backend.pushKey(ui::kbAltS);
  backend.pushText("- 5\r");
  // The cursor is put on the character that the check objects to, here the blank after the sign at
  // index 1.
  expectRefusedAt("- 5", 1);
  backend.pushText("-20\r");
  EXPECT_TRUE(FormatsDialog(s));
  EXPECT_EQ(s.ScanLines, "-20");
}

TEST_F(SetupDialogsTest, EveryCheckedFieldOfANewFormatKeepsItsDialogOpen) {
  backend.pushKey(ui::kbAltN);
  backend.pushKey(ui::kbEnter);
  expectRefusedAt("");  // the name
  // The tab leaves the name, now filled, for the file name. Enter is then refused there, which
  // shows that the focus goes to the field at fault.
  backend.pushText("LaTeX\t\r");
  expectRefusedAt("");  // the file name
  // One directory of the list exists and one does not; a single missing one is enough for the
  // whole list to be refused.
  backend.pushText("pdflatex.fmt\t-ini\t/nowhere;" + tex + "\r");
  expectRefusedAt("/nowhere;" + tex);  // the inputs
  backend.pushKey(ui::kbEnd);
  // End and Home leave the cursor at the front with nothing selected, so that each Del takes one
  // character. Nine of them remove "/nowhere;" and leave just the directory that exists.
  backend.pushKey(ui::kbHome);
  for (int i = 0; i < 9; ++i) backend.pushKey(ui::kbDel);
  backend.pushKey(ui::kbEnter);
  backend.pushKey(ui::kbEnter);  // the formats dialog
  EXPECT_TRUE(FormatsDialog(s));
  ASSERT_EQ(s.FormatList.size(), 1);
  const config::FormatEntry& f = *s.FormatList.at(0);
  EXPECT_EQ(f.Name, "LaTeX");
  EXPECT_EQ(f.Filename, "pdflatex.fmt");
  EXPECT_EQ(f.Options, "-ini");
  EXPECT_EQ(f.Input, tex);
}

TEST_F(SetupDialogsTest, AnEnvironmentNeedsAName) {
  backend.pushKey(ui::kbAltN);
  // The tab skips the name and the text goes into the variables field, so the name is the only
  // thing missing.
  backend.pushText("\tA=1");
  // OK by its shortcut, because in the variables field Enter starts a new line instead of closing
  // the dialog.
  backend.pushKey(ui::kbAltK);
  expectRefusedAt("");
  // Goes into the name without a key to get there, since the refusal has moved the focus to it.
  backend.pushText("tex");
  backend.pushKey(ui::kbAltK);
  backend.pushKey(ui::kbEnter);
  EXPECT_TRUE(RunEnvironmentsDialog(s));
  ASSERT_EQ(s.EnvironmentList.size(), 1);
  EXPECT_EQ(s.EnvironmentList.at(0)->Name, "tex");
  EXPECT_EQ(s.EnvironmentList.at(0)->Text, "A=1");
}

TEST_F(SetupDialogsTest, EnvironmentTextIsStoredWithoutEmptyLines) {
  backend.pushKey(ui::kbAltN);
  backend.pushText("tex\t");
  // Each \r is an Enter in the field. The two empty lines and the break at the end are dropped
  // when the entry is stored, and the one break left is stored as CR LF.
  backend.pushText("A=1\r\r\rB=2\r");
  backend.pushKey(ui::kbAltK);
  backend.pushKey(ui::kbAltN);
  // Nothing but line breaks: the entry is kept, with an empty text.
  backend.pushText("empty\t\r\r");
  backend.pushKey(ui::kbAltK);
  backend.pushKey(ui::kbEnter);
  EXPECT_TRUE(RunEnvironmentsDialog(s));
  ASSERT_EQ(s.EnvironmentList.size(), 2);
  // The second new entry went before the focused first one.
  EXPECT_EQ(s.EnvironmentList.at(0)->Name, "empty");
  EXPECT_EQ(s.EnvironmentList.at(0)->Text, "");
  EXPECT_EQ(s.EnvironmentList.at(1)->Name, "tex");
  EXPECT_EQ(s.EnvironmentList.at(1)->Text, "A=1\r\nB=2");
  EXPECT_EQ(s.ChangedSections, config::kChangedEnvironments);
}

// The variables field edits as the editor does: its line, word and block
// keys work, and what it holds must fit the entry.
TEST_F(SetupDialogsTest, TheVariablesFieldEditsLikeTheEditor) {
  struct Key {
    ui::KeyCode code;
    std::uint8_t shift = 0;
  };
  struct Case {
    const char* name;
    const char* typed;
    std::vector<Key> keys;
    // The cursor starts behind the last typed character. In the third case Shift+Up goes from the
    // end of B=2 to the end of A=1 and so selects the break along with the line, which is why Del
    // leaves no empty line.
    const char* stored;
  } cases[] = {
      {"Ctrl-Y deletes the line", "A=1\rB=2\rC=3", {{ui::kbUp}, {ui::kbCtrlY}}, "A=1\r\nC=3"},
      {"Ctrl-T deletes the word", "A=1\rPATH=x", {{ui::kbHome}, {ui::kbCtrlT}}, "A=1\r\n=x"},
      {"Shift+Up selects, Del removes", "A=1\rB=2", {{ui::kbUp, ui::kbLeftShift}, {ui::kbDel}}, "A=1"},
      {"Ctrl-Del clears a selection", "A=1\rB=2", {{ui::kbHome}, {ui::kbRight, ui::kbLeftShift}, {ui::kbCtrlDel}},
       "A=1\r\n=2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Settings last over the cases, so the list is emptied to make the new entry the only one.
    s.EnvironmentList.clear();
    backend.pushKey(ui::kbAltN);
    backend.pushText("tex\t");
    backend.pushText(c.typed);
    for (const Key& k : c.keys) backend.pushKey(k.code, k.shift);
    backend.pushKey(ui::kbAltK);
    backend.pushKey(ui::kbEnter);
    EXPECT_TRUE(RunEnvironmentsDialog(s));
    ASSERT_EQ(s.EnvironmentList.size(), 1);
    EXPECT_EQ(s.EnvironmentList.at(0)->Text, c.stored);
  }
}

TEST_F(SetupDialogsTest, VariablesThatDoNotFitKeepTheDialogOpen) {
  // 100 lines of "A=" typed with LF alone take 300 bytes once stored
  // with CR LF: OK refuses them, the user shortens them and OK stores.
  backend.pushKey(ui::kbAltN);
  backend.pushText("tex\t");
  for (int i = 0; i < 100; ++i) backend.pushText("A=\r");
  backend.pushKey(ui::kbAltK);
  backend.pushKey(ui::kbEnter);  // the message about the length
  // To the start of the text, so that every Ctrl-Y below removes a full line from the top.
  backend.pushKey(ui::kbCtrlPgUp);
  for (int i = 0; i < 60; ++i) backend.pushKey(ui::kbCtrlY);
  backend.pushKey(ui::kbAltK);
  backend.pushKey(ui::kbEnter);
  EXPECT_TRUE(RunEnvironmentsDialog(s));
  ASSERT_EQ(s.EnvironmentList.size(), 1);
  std::string expected;
  for (int i = 0; i < 40; ++i) expected += i == 0 ? "A=" : "\r\nA=";
  EXPECT_EQ(s.EnvironmentList.at(0)->Text, expected);
}

TEST_F(SetupDialogsTest, DownOnTheEnvironmentFieldPicksAnEnvironment) {
  for (const char* name : {"tex", "latex"}) {
    auto e = std::make_unique<config::EnvironmentEntry>();
    e->Name = name;
    s.EnvironmentList.append(std::move(e));
  }
  config::ProgramEntry entry;
  entry.Name = "Shell";
  entry.Flags = 2;  // the command interpreter: no program needed
  entry.Environment = "tex";
  // Five tabs lead from the first field to the environment field.
  for (int i = 0; i < 5; ++i) backend.pushKey(ui::kbTab);
  backend.pushKey(ui::kbDown);  // the environments dialog, focused on "tex"
  backend.pushKey(ui::kbDown);
  // Closes the environments dialog only. The chosen name goes into the field, and the entry itself
  // changes when the outer dialog is accepted by the next Enter.
  backend.pushKey(ui::kbEnter);
  backend.probe([&] {
    ui::InputLine* line = FocusedLine();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(), "latex");
  });
  backend.pushKey(ui::kbEnter);
  EXPECT_EQ(ProgramEntryDialog(s, 1, entry, config::kChangedTools), ui::cmOK);
  EXPECT_EQ(entry.Environment, "latex");
}

TEST_F(SetupDialogsTest, LanguageFilesMustExistAndTheMessageFileIsLoaded) {
  std::string messages = files.file("OTHER.TXT");
  std::string texts = "Ja\nNein\n";
  for (int n = 2; n <= config::kLastText; ++n) texts += "T" + std::to_string(n) + "\n";
  test_support::WriteFile(messages, texts);
  std::string help = files.write("OTHER.HLP");
  // The message file is valid from the start, so the first Enter can fail only because of the help
  // file.
  s.Textfile = messages;
  s.Helpfile = files.file("MISSING.HLP");
  backend.pushKey(ui::kbEnter);
  expectRefusedAt(files.file("MISSING.HLP"));
  backend.pushKey(ui::kbCtrlY);
  backend.pushText(help + "\r");
  EXPECT_TRUE(LanguageDialog(s));
  EXPECT_EQ(s.Helpfile, help);
  // Shows that accepting the dialog also loaded the file: text 0 now comes from its first line.
  EXPECT_EQ(config::GetText(0), "Ja");
  EXPECT_EQ(s.ChangedSections, config::kChangedLanguage);
}

TEST_F(SetupDialogsTest, AnIncompleteMessageFileIsRefusedAndTheOneInUseKept) {
  const std::string inUse = QB_SOURCE_DIR "/data/QUILLBOX.TXT";  // loaded by the fixture
  struct Case {
    const char* name;
    // A std::string with an explicit length, because the binary case contains zero bytes, at which
    // a plain C string would end.
    std::string content;
  } cases[] = {
      {"empty", ""},
      {"two lines", "Ja\nNein\n"},
      {"binary", std::string("\x7f" "ELF\0\0\x01binary", 12)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string chosen = files.file("CHOSEN.TXT");
    test_support::WriteFile(chosen, c.content);
    // Set back for every case, so that a file accepted by mistake in one case cannot carry over to
    // the next.
    s.Textfile = inUse;
    s.Helpfile = files.write("OTHER.HLP");
    backend.pushKey(ui::kbCtrlY);
    backend.pushText(chosen + "\r");
    // The notice names the file; Enter closes it.
    backend.probe([&] { EXPECT_TRUE(shows("CHOSEN.TXT")); });
    backend.pushKey(ui::kbEnter);
    LanguageDialog(s);
    EXPECT_EQ(s.Textfile, inUse);
    // The setting alone would not show a half-finished load: if the two-line file had replaced the
    // texts before it was refused, text 0 would be Ja here.
    EXPECT_EQ(config::GetText(0), "~Y~es");
  }
}

}  // namespace
}  // namespace launch
