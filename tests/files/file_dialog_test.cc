// The file dialog on a memory screen: where it starts, how typed names
// navigate or are accepted, the mask groups and their check states, the
// incremental search, the information pane, the overwrite question, and
// directories and names that are hostile.
#include "files/file_dialog.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "config/command_numbers.h"
#include "config/settings.h"
#include "files/dir_tree.h"
#include "files/file_info_pane.h"
#include "files/file_list_box.h"
#include "files/file_name_line.h"
#include "files/mask_check_list.h"
#include "files_test_support.h"
#include "platform/current_directory.h"
#include "support/environment_guard.h"
#include "support/other_user.h"
#include "ui/desktop.h"
#include "ui/history.h"

namespace files {
namespace {

using files_test::DialogTest;

// The files of directory that the mask *.TEX lists, in the list's order.
std::vector<std::string> TeXFilesIn(const std::string& directory) {
  std::vector<std::string> names;
  std::error_code error;
  // With an error code the iterator does not throw: a directory that cannot be opened yields no
  // entries and so an empty list.
  for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
    std::string name = entry.path().filename().string();
    std::string lower = name;
    // Only the copy is changed to lower case, so names are returned as they are on disk. The
    // unsigned parameter matters because tolower is undefined for negative values, which bytes
    // above 0x7f can have as plain char.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower.size() > 4 && lower.ends_with(".tex") && entry.is_regular_file(error)) names.push_back(name);
  }
  // Sorting by bytes puts capitals first, so "Notes.TEX" comes before "main.tex" as in the
  // dialog's list.
  std::sort(names.begin(), names.end());
  return names;
}

// The uses of the shell: open for editing, choose the main document, save
// under a new name.
constexpr std::uint16_t kOpenFlags = 0x0011;
// With these flags the Clear button can end the dialog with an empty name.
constexpr std::uint16_t kChooseMainFlags = 0x0019;
// Under these flags the dialog asks before it accepts an existing file; under kOpenFlags it does
// not.
constexpr std::uint16_t kSaveAsFlags = 0x8015;

class FileDialogTest : public DialogTest {
 protected:
  // Several names are chosen for a later check: Notes.TEX for ignoring case, Makefile for having
  // no dot, sibling.tex for paths that go up, and the five bytes of main.tex for the information
  // pane. Adding a file here can change the expected lists and the indexes used below.
  FileDialogTest() {
    makeDirectory("proj");
    makeDirectory("proj/sub");
    makeFile("proj/main.tex", "hello");
    makeFile("proj/Notes.TEX");
    makeFile("proj/notes.txt");
    makeFile("proj/Makefile");
    makeFile("proj/a.sty");
    makeFile("proj/b.cls");
    makeFile("sibling.tex");
    makeFile("proj/sub/inner.tex");
  }

  std::string proj() const { return dir() + "proj/"; }

  // A dialog in proj, not yet running.
  FileDialog* make(std::string name = "*.TEX", std::uint16_t flags = kOpenFlags) {
    (void)platform::ChangeDirectory(file("proj"));
    // The dialog reads the current directory as it is built, so the change has to come first. It
    // keeps a pointer to masks_ and writes to it when accepted. The caller deletes the dialog. The
    // 100 is the number of the history list that gets the accepted names.
    return new FileDialog(name, 202, 203, flags, 100, &masks_);
  }
  // Runs the dialog with what is queued; the dialog stays to be looked at.
  std::uint16_t run(FileDialog* dialog) { return app_->desktop->execView(dialog); }

  // The names are read through the list box itself, in its order, so the tests see what a user
  // would see.
  static std::vector<std::string> listed(FileDialog& dialog) {
    std::vector<std::string> names;
    for (int i = 0; i < dialog.fileList->range; ++i) names.push_back(dialog.fileList->getText(i, 255));
    return names;
  }
  // An empty list has no focused record, which gives an empty name here.
  static std::string focusedName(FileDialog& dialog) {
    const FileRecord* record = dialog.fileList->focusedRecord();
    return record ? record->name : std::string();
  }
  // Takes the queued keys, then Esc.
  void typeThenCancel(std::string_view text) {
    // The keys are only queued; they are taken once the dialog runs. What comes after Enter, such
    // as a check or Esc, is queued by the test itself.
    backend_.pushText(text);
    backend_.pushKey(ui::kbEnter);
  }

  // The mask groups, each ended by a semicolon if checked and by a comma if not: in
  // "*.BAT,*.STY,*.CLS;" only the last is checked, so the dialog lists b.cls but not a.sty.
  std::string masks_;
};

// The constructor already builds the tree and reads the files, so all this can be checked on a
// dialog that was never run.
TEST_F(FileDialogTest, StartsInTheCurrentDirectoryWithTheGivenMask) {
  FileDialog* dialog = make("*.TEX");
  EXPECT_EQ(TreePath(*dialog->tree), proj());
  EXPECT_EQ(dialog->mask, "*.TEX");
  EXPECT_EQ(dialog->nameLine->name(), proj() + "*.TEX");
  EXPECT_EQ(listed(*dialog), (std::vector<std::string>{"Notes.TEX", "main.tex"})) << "masks ignore case";
  EXPECT_EQ(dialog->current, dialog->nameLine);
  delete dialog;

  dialog = make("");
  EXPECT_EQ(dialog->mask, "*.*") << "no name keeps the default mask";
  EXPECT_EQ(listed(*dialog), (std::vector<std::string>{"Notes.TEX", "a.sty", "b.cls", "main.tex", "notes.txt"}))
      << "*.* lists no name without a dot";
  delete dialog;

  dialog = make(proj() + "main.tex", kSaveAsFlags);
  EXPECT_EQ(dialog->nameLine->name(), proj() + "main.tex") << "a file name is preset";
  delete dialog;
}

TEST_F(FileDialogTest, TypedNamesThatAreNoFileNavigate) {
  // Fifty repeats of four characters reach 200, and the last mask brings the text to 205. Only
  // that last mask matches a file, so a mask cut short anywhere would list nothing.
  std::string longMask;
  while (longMask.size() < 200) longMask += "*.x,";
  longMask += "*.sty";
  struct Case {
    const char* name;
    std::string typed;
    std::string tree;
    std::string mask;
    std::vector<std::string> listed;
  };
  const Case cases[] = {
      {"one level up with a mask", "../*.tex", dir(), "*.tex", {"sibling.tex"}},
      {"an existing directory keeps the mask", "sub", proj() + "sub/", "*.TEX", {"inner.tex"}},
      {"an absolute directory", proj() + "sub/", proj() + "sub/", "*.TEX", {"inner.tex"}},
      {"a missing directory stops at the last level", "none/deeper/*.sty", proj(), "*.sty", {"a.sty"}},
      {"a list of masks", "*.sty,*.cls", proj(), "*.sty,*.cls", {"a.sty", "b.cls"}},
      {"a mask of 200 characters", longMask, proj(), longMask, {"a.sty"}},
      // What the root holds is not the test's: whatever TeX files are there.
      {"the root entry's empty path", "/", "/", "*.TEX", TeXFilesIn("/")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FileDialog* dialog = make();
    // If Enter closed the dialog, the queued check would not run while it is open; the flag makes
    // that a failure instead of a silent pass.
    bool checked = false;
    typeThenCancel(c.typed);
    backend_.pushAction([&] {
      checked = true;
      EXPECT_EQ(TreePath(*dialog->tree), c.tree);
      // A typed directory such as "sub" brings no mask of its own, so the one in use stays; a
      // typed mask replaces it, even when the directories before it are missing.
      EXPECT_EQ(dialog->mask, c.mask);
      EXPECT_EQ(listed(*dialog), c.listed);
    });
    backend_.pushKey(ui::kbEsc);
    EXPECT_EQ(run(dialog), ui::cmCancel) << "the dialog stayed open";
    EXPECT_TRUE(checked);
    delete dialog;
  }
}

// Where the new mask matches nothing, no file takes the name line: it shows
// the new directory with the new mask.
TEST_F(FileDialogTest, TheNameLineShowsTheMaskNavigatedTo) {
  struct Case {
    const char* name;
    std::string typed;
    std::string nameLine;
  };
  const Case cases[] = {
      {"one level up", "../*.cfg", dir() + "*.cfg"},
      {"into a subdirectory", "sub/*.cfg", proj() + "sub/*.cfg"},
      {"here", "*.none", proj() + "*.none"},
      {"a file listed there takes the line", "sub", proj() + "sub/inner.tex"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FileDialog* dialog = make();
    bool checked = false;
    typeThenCancel(c.typed);
    backend_.pushAction([&] {
      checked = true;
      // In the last case the kept mask *.TEX matches inner.tex, so the line shows that file and
      // not the mask. The other masks match nothing where they lead.
      EXPECT_EQ(dialog->nameLine->name(), c.nameLine);
    });
    backend_.pushKey(ui::kbEsc);
    EXPECT_EQ(run(dialog), ui::cmCancel);
    EXPECT_TRUE(checked);
    delete dialog;
  }
}

TEST_F(FileDialogTest, FileNamesAreAcceptedAsFullPaths) {
  // The star makes this name look like a mask, but a file that exists under exactly this name has
  // to be taken as a file.
  makeFile("proj/odd*.tex");
  makeDirectory("home");
  // HOME leads to a directory of the test, so that "~/h.tex" has a known result on any machine.
  test_support::EnvironmentGuard home("HOME", dir() + "home");
  // Each part stays below the usual limit of 255 bytes for one name, while the whole, with
  // "/c.tex", comes to 407 bytes and so exceeds a 255-byte buffer.
  const std::string deep = std::string(200, 'd') + "/" + std::string(200, 'e');
  makeDirectory("proj/" + std::string(200, 'd'));
  makeDirectory("proj/" + deep);
  struct Case {
    const char* name;
    std::string typed;
    std::string chosen;
  };
  const Case cases[] = {
      {"an existing file", "main.tex", proj() + "main.tex"},
      {"a file still to be created", "new.tex", proj() + "new.tex"},
      {"a single character", "x", proj() + "x"},
      {"a relative path", "../sibling.tex", dir() + "sibling.tex"},
      {"blanks and semicolons", "my chap; part 1.tex", proj() + "my chap; part 1.tex"},
      {"an existing file named with a star", "odd*.tex", proj() + "odd*.tex"},
      {"a name in the home directory", "~/h.tex", dir() + "home/h.tex"},
      {"a name longer than 255 bytes", deep + "/c.tex", proj() + deep + "/c.tex"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string maskText;
    // The keys must be queued before the call, since RunFileDialog returns only when its dialog
    // has ended.
    typeThenCancel(c.typed);
    (void)platform::ChangeDirectory(file("proj"));
    // The history outlives a dialog, so it is emptied for each case; otherwise the count of 1
    // below would hold for the first case at best.
    ui::historyBlock().clear();
    std::optional<std::string> chosen = RunFileDialog({"*.TEX", 202, 203, kOpenFlags, 100, 7}, maskText);
    EXPECT_EQ(chosen, c.chosen);
    // What the history offers names the same file from anywhere.
    ASSERT_EQ(ui::historyBlock().count(100), 1);
    EXPECT_EQ(ui::historyBlock().entry(100, 0), c.chosen);
  }
}

TEST_F(FileDialogTest, ANameLongerThanTheSystemTakesIsRefusedAsTooLong) {
  // Typed relative to a deep tree, the name comes to more than 4095 bytes.
  std::string deep = "proj";
  // Every round adds 201 bytes to the 4 of "proj", so the loop ends at 4024 after 20 rounds. That
  // leaves room for a short scratch path in front, while a slash and the 304 bytes typed below
  // take the whole past 4095.
  while (deep.size() < 3900) {
    deep += "/" + std::string(200, 'd');
    makeDirectory(deep);
  }
  (void)platform::ChangeDirectory(file(deep));
  std::string maskText;
  backend_.pushText(std::string(300, 'n') + ".tex");
  backend_.pushKey(ui::kbEnter);
  bool told = false;
  // The action is queued between two keys, so it looks at the screen while the message is still
  // up.
  backend_.pushAction([&] { told = screen().find("too long") != std::string::npos; });
  backend_.pushKey(ui::kbEnter);  // the message
  // The refusal leaves the dialog open, so Esc is needed to end it, and the result is that of a
  // cancelled dialog.
  backend_.pushKey(ui::kbEsc);
  EXPECT_EQ(RunFileDialog({"*.TEX", 202, 203, kOpenFlags, 100, 7}, maskText), std::nullopt);
  EXPECT_TRUE(told);
}

TEST_F(FileDialogTest, TheClearButtonAcceptsAnEmptyName) {
  std::string maskText;
  backend_.pushKey(ui::kbAltC);
  (void)platform::ChangeDirectory(file("proj"));
  // Clearing and cancelling must stay apart for the caller: Clear answers a string that is present
  // but empty, Esc answers no string at all.
  EXPECT_EQ(RunFileDialog({"*.TEX", 200, 201, kChooseMainFlags, 100, 11}, maskText), std::string());
  backend_.pushKey(ui::kbEsc);
  EXPECT_EQ(RunFileDialog({"*.TEX", 200, 201, kChooseMainFlags, 100, 11}, maskText), std::nullopt);
}

TEST_F(FileDialogTest, MaskGroupsFilterAndTheirStatesAreKeptOnlyWhenAccepted) {
  struct Case {
    const char* name;
    bool accept;
    std::string expected;
  };
  const Case cases[] = {
      {"accepted", true, "*.BAT,*.STY;*.CLS;"},
      {"cancelled", false, "*.BAT,*.STY,*.CLS;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    masks_ = "*.BAT,*.STY,*.CLS;";
    FileDialog* dialog = make("*.TEX");
    EXPECT_EQ(listed(*dialog), (std::vector<std::string>{"Notes.TEX", "b.cls", "main.tex"}));
    backend_.pushAction([&] {
      // The item is chosen before the view is selected, so that the Space queued below toggles
      // *.STY, the second mask.
      dialog->masks->focusItemNum(1);
      dialog->masks->select();
    });
    backend_.pushKey(ui::kbSpace);
    backend_.pushAction([&] {
      // The list follows a toggled mask at once: a.sty joins, while the name line and the caller's
      // string stay as they were.
      EXPECT_EQ(listed(*dialog), (std::vector<std::string>{"Notes.TEX", "a.sty", "b.cls", "main.tex"}));
      EXPECT_EQ(dialog->nameLine->name(), proj() + "*.TEX");
      EXPECT_EQ(masks_, "*.BAT,*.STY,*.CLS;") << "nothing written while the dialog runs";
      // The name line still holds a mask, and accepting that would only navigate. A file name lets
      // Alt+K end the dialog.
      dialog->nameLine->setName("main.tex");
    });
    backend_.pushKey(c.accept ? ui::kbAltK : ui::kbEsc);
    EXPECT_EQ(run(dialog), c.accept ? std::uint16_t{config::cmOpenFile} : std::uint16_t{ui::cmCancel});
    // Only the ending of the toggled item differs: accepted, "*.STY," becomes "*.STY;", and
    // cancelled, the string is untouched.
    EXPECT_EQ(masks_, c.expected);
    delete dialog;
  }
}

TEST_F(FileDialogTest, ADoubleClickAcceptsTheFileWithoutWritingTheStates) {
  masks_ = "*.STY,";
  FileDialog* dialog = make("*.TEX");
  backend_.pushAction([&] {
    dialog->masks->select();
    // Checking *.STY brings a.sty into the list, so the order is Notes.TEX, a.sty, main.tex, and
    // main.tex has index 2.
    dialog->masks->selectItem(0);
    dialog->fileList->select();
    dialog->fileList->focusItemNum(2);
    EXPECT_EQ(focusedName(*dialog), "main.tex");
    // Calling selectItem stands for the double click. It ends the dialog with cmOK and not
    // cmOpenFile, and on this way the toggled state is not written back.
    dialog->fileList->selectItem(2);
  });
  EXPECT_EQ(run(dialog), ui::cmOK);
  EXPECT_EQ(dialog->chosenName(), proj() + "main.tex");
  EXPECT_EQ(masks_, "*.STY,");
  delete dialog;
}

TEST_F(FileDialogTest, AnExistingFileIsOverwrittenOnlyAfterYes) {
  struct Case {
    const char* name;
    std::string typed;
    // The keys after Enter: the first answers the question, and a second one is needed where the
    // dialog stays open and has to be ended.
    std::vector<ui::KeyCode> keys;
    std::uint16_t result;
    bool asked;
  };
  const Case cases[] = {
      {"No keeps the dialog open", "main.tex", {ui::kbAltN, ui::kbEsc}, ui::cmCancel, true},
      {"Cancel keeps it open too", "main.tex", {ui::kbEsc, ui::kbEsc}, ui::cmCancel, true},
      {"Yes accepts", "main.tex", {ui::kbAltY}, config::cmOpenFile, true},
      {"a new file is not asked about", "new.tex", {}, config::cmOpenFile, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    masks_ = "*.STY,";
    FileDialog* dialog = make(proj() + "main.tex", kSaveAsFlags);
    bool asked = false;
    backend_.pushAction([&] {
      dialog->masks->select();
      // One state is changed in every case, so that the string tells afterwards whether the states
      // were written.
      dialog->masks->selectItem(0);
      dialog->nameLine->setName(c.typed);
      // The masks were selected last, so the name line must be selected again for Enter to act on
      // the typed name.
      dialog->nameLine->select();
    });
    backend_.pushKey(ui::kbEnter);
    // This runs right after Enter and before the answer, when the question is on the screen.
    // Without a question asked stays false.
    backend_.pushAction([&] { asked = screen().find("already exists") != std::string::npos; });
    for (ui::KeyCode key : c.keys) backend_.pushKey(key);
    EXPECT_EQ(run(dialog), c.result);
    EXPECT_EQ(asked, c.asked);
    EXPECT_EQ(masks_, c.result == ui::cmCancel ? "*.STY," : "*.STY;") << "states are written only when accepted";
    delete dialog;
  }
}

// A double click on an existing file asks as OK does where the dialog
// confirms overwriting; elsewhere it accepts at once.
TEST_F(FileDialogTest, ADoubleClickOnAnExistingFileAsksAsOKDoes) {
  struct Case {
    const char* name;
    std::uint16_t flags;
    std::vector<ui::KeyCode> keys;
    std::uint16_t result;
    bool asked;
  };
  const Case cases[] = {
      {"Yes accepts", kSaveAsFlags, {ui::kbAltY}, ui::cmOK, true},
      {"No keeps the dialog open", kSaveAsFlags, {ui::kbAltN, ui::kbEsc}, ui::cmCancel, true},
      {"Cancel keeps it open too", kSaveAsFlags, {ui::kbEsc, ui::kbEsc}, ui::cmCancel, true},
      {"opening does not ask", kOpenFlags, {}, ui::cmOK, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FileDialog* dialog = make("*.TEX", c.flags);
    bool asked = false;
    backend_.pushAction([&] {
      dialog->fileList->select();
      // No mask groups are set here, so the list is Notes.TEX and main.tex, and index 1 is the
      // existing file wanted.
      dialog->fileList->focusItemNum(1);
      EXPECT_EQ(focusedName(*dialog), "main.tex");
      dialog->fileList->selectItem(1);
    });
    backend_.pushAction([&] { asked = screen().find("already exists") != std::string::npos; });
    for (ui::KeyCode key : c.keys) backend_.pushKey(key);
    EXPECT_EQ(run(dialog), c.result);
    EXPECT_EQ(asked, c.asked);
    // The chosen name is compared only where the dialog was accepted, as a cancelled one has
    // chosen nothing.
    if (c.result == ui::cmOK) {
      EXPECT_EQ(dialog->chosenName(), proj() + "main.tex");
    }
    delete dialog;
  }
}

// The flags are those that make OK ask about an existing file. No answer is queued, so Alt+R has
// to end the dialog by itself.
TEST_F(FileDialogTest, ReplaceDoesNotAsk) {
  FileDialog* dialog = make(proj() + "main.tex", kSaveAsFlags);
  backend_.pushKey(ui::kbAltR);
  EXPECT_EQ(run(dialog), config::cmReplaceFile);
  EXPECT_EQ(dialog->chosenName(), proj() + "main.tex");
  delete dialog;
}

TEST_F(FileDialogTest, IncrementalSearchFocusesNames) {
  // A directory of its own gives a known order by bytes: .latexmkrc, Makefile, about.tex,
  // main.tex, mainly.tex, notes.tex, "x y.tex". "Makefile" and "main.tex" share their first two
  // letters when case is ignored, which the cases build on.
  makeDirectory("search");
  for (const char* name : {".latexmkrc", "Makefile", "about.tex", "main.tex", "mainly.tex", "notes.tex", "x y.tex"})
    makeFile(std::string("search/") + name);
  struct Case {
    const char* name;
    std::vector<ui::KeyCode> keys;
    std::string focused;
    // The number of leading characters of the focused name that the search has matched. After
    // "mai" a dot jumps to "main.", so it is 5 and not 4.
    int searchPos;
    // Whether the list took the last key itself. A letter without a match is still taken, while a
    // digit without one is passed on.
    bool lastConsumed;
  };
  // Backspace searches again with the shorter text: "mai" focuses main.tex, and going back to "ma"
  // returns to Makefile, the first name that fits. A key without a match leaves both the focus and
  // the position alone.
  const Case cases[] = {
      {"Backspace with nothing typed does nothing", {ui::kbBack}, ".latexmkrc", 0, false},
      {"a dot with nothing typed begins a hidden name", {'m', ui::kbBack, '.', 'l'}, ".latexmkrc", 2, true},
      {"one letter focuses the first name with it", {'m'}, "Makefile", 1, true},
      {"letters without regard to case", {'A'}, "about.tex", 1, true},
      {"more letters", {'m', 'a', 'i'}, "main.tex", 3, true},
      {"a dot jumps to the extension", {'m', 'a', 'i', '.'}, "main.tex", 5, true},
      {"after the dot", {'m', 'a', 'i', '.', 't'}, "main.tex", 6, true},
      {"a further letter", {'m', 'a', 'i', 'n', 'l'}, "mainly.tex", 5, true},
      {"Backspace goes back", {'m', 'a', 'i', ui::kbBack}, "Makefile", 2, true},
      {"a letter no name has is swallowed", {'n', 'q'}, "notes.tex", 1, true},
      {"a digit no name has is passed on", {'n', '7'}, "notes.tex", 1, false},
      {"a blank belongs to the name", {'x', ' '}, "x y.tex", 2, true},
      {"moving the focus ends the search", {'m', 'a', ui::kbDown}, "about.tex", 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    (void)platform::ChangeDirectory(file("search"));
    auto* dialog = new FileDialog("*", 202, 203, kOpenFlags, 100, &masks_);
    app_->desktop->insert(dialog);
    dialog->fileList->select();
    bool consumed = false;
    for (ui::KeyCode key : c.keys) {
      // Values below 0x80 in the cases are characters and are sent with their key code and the
      // character; the others are key codes already.
      ui::Event event = key < 0x80 ? ui::Event::keyDown(ui::keyCodeOfChar(key), key) : ui::Event::keyDown(key);
      // Keys go straight to the list without an event loop, so an event that is not consumed ends
      // here and has no effect elsewhere in the dialog.
      dialog->fileList->handleEvent(event);
      consumed = event.what == ui::evNothing;
    }
    EXPECT_EQ(focusedName(*dialog), c.focused);
    EXPECT_EQ(dialog->fileList->searchPos, c.searchPos);
    EXPECT_EQ(consumed, c.lastConsumed);
    EXPECT_EQ(dialog->nameLine->name(), file("search/") + c.focused) << "the name line follows";
    app_->desktop->destroy(dialog);
  }
}

TEST_F(FileDialogTest, TheInformationPaneShowsWhereAndWhat) {
  test_support::EnvironmentGuard utc("TZ", "UTC");
  // The C library keeps the time zone it has read, so it must be told to read the changed variable
  // before times are formatted.
  tzset();
  const struct timespec when[2] = {{1710506096, 0}, {1710506096, 0}};  // 2024-03-15 12:34:56 UTC
  ASSERT_EQ(utimensat(AT_FDCWD, file("proj/main.tex").c_str(), when, 0), 0);
  masks_ = "*.STY,*.CLS;";
  FileDialog* dialog = make("*.TEX");
  app_->desktop->insert(dialog);
  // The dialog starts in the name line with no file recorded, so the pane shows the directory with
  // the masks in force: the given one, then the checked groups. *.STY is unchecked and left out.
  EXPECT_EQ(dialog->infoPane->record(), nullptr);
  std::string shown = screen();
  EXPECT_NE(shown.find(" " + proj() + "{*.TEX,*.CLS}"), std::string::npos) << shown;

  dialog->fileList->select();
  // With *.CLS checked the list is Notes.TEX, b.cls, main.tex, which puts main.tex at index 2.
  dialog->fileList->focusItemNum(2);
  ASSERT_EQ(focusedName(*dialog), "main.tex");
  // The pointer is used again after the masks have changed, so the records must survive a new
  // filtering of the list.
  const FileRecord* record = dialog->fileList->focusedRecord();
  // The seconds are dropped and not rounded, so 12:34:56 shows as 12:34.
  EXPECT_EQ(FileInformationLine(*dialog->infoPane->record()), "main.tex  5 bytes  March 15, 2024  12:34");
  shown = screen();
  EXPECT_NE(shown.find(" main.tex  5 bytes  March 15, 2024  12:34"), std::string::npos) << shown;

  dialog->masks->select();
  dialog->masks->selectItem(0);
  EXPECT_EQ(dialog->infoPane->record(), nullptr) << "a mask change forgets the file";
  shown = screen();
  EXPECT_NE(shown.find("{*.TEX,*.STY,*.CLS}"), std::string::npos) << shown;

  ASSERT_EQ(std::remove(file("proj/main.tex").c_str()), 0);
  // The record itself still exists. Size and time are looked up when the line is made, so once the
  // file is gone only the name remains.
  EXPECT_EQ(FileInformationLine(*record), "main.tex") << "a file gone since the listing shows its name alone";
  app_->desktop->destroy(dialog);
  tzset();
}

TEST_F(FileDialogTest, TheTreeIsDrawnWithItsLevels) {
  FileDialog* dialog = make("*.TEX");
  app_->desktop->insert(dialog);
  const std::string shown = screen();
  EXPECT_NE(shown.find("Drives"), std::string::npos) << shown;
  // Only the end of each line is searched for, because the indentation grows with the depth of the
  // scratch directory. A level with entries below it has the branch down, and sub, as the last
  // child, has none.
  EXPECT_NE(shown.find("└┬/"), std::string::npos) << shown;
  EXPECT_NE(shown.find("└┬proj"), std::string::npos) << shown;
  EXPECT_NE(shown.find("└─sub"), std::string::npos) << shown;
  EXPECT_NE(shown.find("main.tex"), std::string::npos) << shown;
  app_->desktop->destroy(dialog);
}

TEST_F(FileDialogTest, MovingInTheTreeReadsFilesOnlyWhenAsked) {
  struct Case {
    const char* name;
    std::uint16_t editorFlags;
    std::vector<std::string> listed;
  };
  const Case cases[] = {
      {"read while moving", config::kEditorReadFilesWhileMoving, {"inner.tex"}},
      {"not read", 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The setting is global and is consulted when the focus moves in the tree, so it has to be in
    // place before that.
    config::settings().EditorFlags = c.editorFlags;
    FileDialog* dialog = make("*.TEX");
    app_->desktop->insert(dialog);
    dialog->tree->select();
    // The first child follows the current level directly, and sub is the only directory in proj.
    dialog->tree->focusItemNum(dialog->tree->tree()->curIdx + 1);
    EXPECT_EQ(TreePath(*dialog->tree), proj() + "sub/");
    // The path and the name line follow the tree in both cases; just the reading of the files
    // depends on the flag.
    EXPECT_EQ(listed(*dialog), c.listed);
    EXPECT_EQ(dialog->fileList->getState(ui::sfDisabled), c.listed.empty()) << "an empty list is disabled";
    EXPECT_EQ(dialog->nameLine->name(), proj() + "sub/*.TEX");
    app_->desktop->destroy(dialog);
  }
}

TEST_F(FileDialogTest, EnteringTheTreesRootListsTheDrive) {
  FileDialog* dialog = make("*.TEX");
  backend_.pushAction([&] {
    dialog->tree->select();
    // Index 0 is the entry "Drives", which has no path of its own.
    dialog->tree->focusItemNum(0);
  });
  backend_.pushKey(ui::kbEnter);
  backend_.pushAction([&] {
    const DirTreeCollection& tree = *dialog->tree->tree();
    ASSERT_EQ(tree.count(), 2);
    EXPECT_EQ(tree.at(1), "/");
    EXPECT_TRUE(listed(*dialog).empty());
    // The focus has to stay in the tree, or the Down and Enter queued next would not move to "/"
    // and enter it.
    EXPECT_EQ(dialog->current, dialog->tree);
  });
  backend_.pushKey(ui::kbDown);
  backend_.pushKey(ui::kbEnter);
  backend_.pushAction([&] { EXPECT_EQ(TreePath(*dialog->tree), "/"); });
  backend_.pushKey(ui::kbEsc);
  EXPECT_EQ(run(dialog), ui::cmCancel);
  delete dialog;
}

TEST_F(FileDialogTest, ADirectoryThatVanishesWhileOpenIsLeft) {
  makeDirectory("proj/gone");
  makeFile("proj/gone/x.tex");
  FileDialog* dialog = make(proj() + "gone/*.TEX");
  // The listing proves that the directory could be read when the dialog was built, so what follows
  // is due to its removal.
  EXPECT_EQ(listed(*dialog), std::vector<std::string>{"x.tex"});
  backend_.pushAction([&] {
    // The file goes first, since rmdir refuses a directory that is not empty. Both happen while
    // the dialog is running with its old list.
    std::remove(file("proj/gone/x.tex").c_str());
    rmdir(file("proj/gone").c_str());
    dialog->nameLine->setName("x.tex");
  });
  backend_.pushKey(ui::kbEnter);
  backend_.pushAction([&] {
    EXPECT_EQ(TreePath(*dialog->tree), proj()) << "the tree ends above the vanished directory";
    // With its directory gone the name cannot be accepted as a file there. It is treated like any
    // name that navigates: the tree falls back to the last existing level, and the rest becomes
    // the mask.
    EXPECT_EQ(dialog->mask, "x.tex");
  });
  backend_.pushAction([&] {
    dialog->tree->select();
    // The command goes directly to the dialog to enter the level it fell back to. There is no
    // check of its own: the dialog just has to go on running until Esc ends it.
    ui::Event enter = ui::Event::command(config::cmEnterDir);
    dialog->handleEvent(enter);
  });
  backend_.pushKey(ui::kbEsc);
  EXPECT_EQ(run(dialog), ui::cmCancel);
  delete dialog;
}

TEST_F(FileDialogTest, ADirectoryThatCannotBeReadListsNothing) {
  // The directory starts with full rights so that its contents can be made, and is restricted
  // afterwards.
  makeDirectory("proj/locked", 0700);
  makeFile("proj/locked/secret.tex");
  makeDirectory("proj/locked/inside");
  chmod(file("proj/locked").c_str(), 0311);  // may enter, may not list
  chmod(scratch_.path().c_str(), 0755);
  const std::string locked = proj() + "locked/";
  // Root may list a directory whatever its mode, so the check has to run as a user to whom the
  // mode applies.
  EXPECT_TRUE(test_support::RunWithoutRoot([&] {
    FileDialog dialog(locked + "*.TEX", 202, 203, kOpenFlags, 100, nullptr);
    // The path stays at the locked directory because it may be entered. Nothing follows the
    // current level, so the tree has no children, the empty file list is disabled, and the name
    // line has the focus. A null pointer for the masks is accepted as well.
    return TreePath(*dialog.tree) == locked && dialog.allFiles->empty() &&
           dialog.tree->tree()->count() == dialog.tree->tree()->curIdx + 1 &&
           dialog.fileList->getState(ui::sfDisabled) && dialog.tree->getState(ui::sfSelected) == false &&
           dialog.current == dialog.nameLine;
  }));
}

TEST_F(FileDialogTest, HostileNamesAreListedAndComeBackByteForByte) {
  makeDirectory("odd");
  // The names hold a terminal escape sequence, bytes that are not valid UTF-8, a tab, and letters
  // of two bytes each.
  const std::vector<std::string> names = {"\x1b[2Jesc.tex", "\xff\xfe.tex", "tab\there.tex", "\xc3\xa9t\xc3\xa9.tex"};
  for (const std::string& name : names) makeFile("odd/" + name);
  makeLink("loop.tex", "odd/loop.tex");
  makeLink("none", "odd/dangling.tex");
  std::vector<std::string> sorted = names;
  // Strings compare by unsigned bytes, so names with bytes above 0x7f come after the plain ones,
  // and the list is expected to agree.
  std::sort(sorted.begin(), sorted.end());
  for (int i = 0; i < static_cast<int>(sorted.size()); ++i) {
    SCOPED_TRACE(i);
    (void)platform::ChangeDirectory(file("odd"));
    auto* dialog = new FileDialog("*.tex", 202, 203, kOpenFlags, 100, &masks_);
    EXPECT_EQ(listed(*dialog), sorted) << "link loops and dangling links are not listed";
    // Drawing the screen with the odd name focused is part of the test, as the name then passes
    // through the list, the name line and the pane before it is accepted.
    backend_.pushAction([&] {
      dialog->fileList->select();
      dialog->fileList->focusItemNum(i);
      (void)screen();
    });
    backend_.pushKey(ui::kbAltK);
    EXPECT_EQ(run(dialog), config::cmOpenFile);
    // The chosen name must have the same bytes as the one on disk, however it was displayed;
    // otherwise the file could not be opened.
    EXPECT_EQ(dialog->chosenName(), file("odd/") + sorted[i]);
    delete dialog;
  }
}

TEST_F(FileDialogTest, GetDataGivesTheFullPath) {
  FileDialog* dialog = make("main.tex");
  // The record is filled with "x", so the zero found in its last byte below cannot be left over
  // from the start.
  std::vector<char> record(dialog->dataSize(), 'x');
  // The record holds no usable name, and yet the name given to the constructor comes back, so
  // setData must leave the name line alone here.
  dialog->setData(record.data());
  dialog->getData(record.data());
  EXPECT_EQ(std::string(record.data()), proj() + "main.tex");
  EXPECT_EQ(record.back(), '\0');
  delete dialog;
}

}  // namespace
}  // namespace files
