// The file editor: files come back byte for byte, the size limit, the
// backup, saving that never damages the old file, the save questions, block
// files and the record of the desktop file.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <filesystem>
#include <string>
#include <vector>

#include "config/settings.h"
#include "editor/edit_indicator.h"
#include "editor/editor_commands.h"
#include "editor/editor_streams.h"
#include "editor/file_editor.h"
#include "editor/memo_field.h"
#include "editor_test_support.h"
#include "platform/paths.h"
#include "support/other_user.h"
#include "support/scratch_directory.h"
#include "support/test_files.h"
#include "ui/group.h"
#include "ui/object_stream.h"
#include "ui/scroll_bar.h"
#include "ui/view_streams.h"

namespace editor {
namespace {

using editor_test::RecordingDialog;
using test_support::FileModeBits;
using test_support::ReadFile;
using test_support::RunWithoutRoot;
using test_support::ScratchDirectory;
using test_support::WriteFile;

const ui::Rect kBounds(0, 0, 78, 20);

struct FileEditorTest : ::testing::Test {
  void SetUp() override { editor_test::ResetEditorSettings(); }
  // Some tests turn backups on; resetting keeps that from adding .BAK files to the directories
  // other tests inspect.
  void TearDown() override { config::ResetSettings(); }
};

TEST_F(FileEditorTest, AnUneditedFileIsSavedByteForByte) {
  // The contents hold what a conversion or a text-mode read would alter: invalid UTF-8, mixed line
  // ends, control bytes. The binary case gives its length of 8 because it begins with a zero byte,
  // where a plain C string would already end.
  struct Case {
    const char* name;
    std::string content;
  } cases[] = {
      {"German umlauts", "Gr\xC3\xBC\xC3\x9F" "e aus M\xC3\xBCnchen\n\xC3\x84rger\n"},
      {"CJK text", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\r\n\xE4\xB8\xAD\xE6\x96\x87\r\n"},
      {"CR LF line ends", "\\documentclass{article}\r\n\\begin{document}\r\nx\r\n\\end{document}\r\n"},
      {"mixed line ends and a lone CR", "a\r\nb\nc\rd"},
      {"invalid UTF-8", "caf\xE9 \x80\xFF \xE6\x97 end"},
      {"binary bytes", std::string("\x00\x01\x02\xFE\xFF\x00\r\x1A", 8)},
      {"a line longer than the column range", std::string(1000, 'w') + "\n"},
      {"no line end at the end", "last line"},
  };
  ScratchDirectory dir("bytes");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingDialog dialog;
    std::string path = dir.file("file.tex");
    WriteFile(path, c.content);
    FileEditor editor(kBounds, nullptr, nullptr, nullptr, path);
    // valid with cmValid tells whether construction, including the loading of the file, succeeded.
    // It comes first because the checks below mean little on an editor that failed to load.
    ASSERT_TRUE(editor.valid(ui::cmValid));
    EXPECT_EQ(editor.text(), c.content);
    // Loading fills the buffer but must not count as a change, or closing an untouched file would
    // ask about saving.
    EXPECT_FALSE(editor.modified);
    ASSERT_TRUE(editor.saveFile());
    EXPECT_EQ(ReadFile(path), c.content);
    EXPECT_TRUE(dialog.requests.empty());
  }
}

TEST_F(FileEditorTest, TheLargestFileIsTheSizeLimit) {
  ScratchDirectory dir("limit");
  std::string path = dir.file("big.tex");
  WriteFile(path, std::string(kMaxTextSize, 'x'));
  {
    // The block ends this dialog's life before the second one is installed; otherwise its
    // destructor would remove the answer function of the other.
    RecordingDialog dialog;
    FileEditor editor(kBounds, nullptr, nullptr, nullptr, path);
    EXPECT_TRUE(editor.valid(ui::cmValid));
    EXPECT_EQ(editor.textLength(), kMaxTextSize);
    EXPECT_TRUE(dialog.requests.empty());
  }
  std::string tooBig(kMaxTextSize + 1, 'y');
  WriteFile(path, tooBig);
  RecordingDialog dialog;
  FileEditor editor(kBounds, nullptr, nullptr, nullptr, path);
  // One byte more than the limit makes the editor invalid and leaves it empty instead of holding a
  // cut-off text, which a later save could write over the whole file.
  EXPECT_FALSE(editor.valid(ui::cmValid));
  EXPECT_EQ(editor.textLength(), 0);
  EXPECT_EQ(dialog.requests, std::vector<int>{kRequestOutOfMemory});
  EXPECT_EQ(ReadFile(path), tooBig);
}

// Capacities are rounded up to multiples of 4096 and zero stays zero: 5000 gives 2 x 4096 = 8192
// and 61441 gives 16 x 4096 = 65536. The limit itself must not be rounded beyond kMaxTextSize.
TEST_F(FileEditorTest, CapacityGrowsInSteps) {
  struct Case {
    const char* name;
    TextPos request, capacity;
  } cases[] = {
      {"empty", 0, 0},
      {"one byte", 1, 4096},
      {"one step", 4096, 4096},
      {"a step and a bit", 5000, 8192},
      {"the old last step", 61440, 61440},
      {"beyond the old last step", 61441, 65536},
      {"the old limit", 65520, 65536},
      {"just below the limit", kMaxTextSize - 1, kMaxTextSize},
      {"the limit", kMaxTextSize, kMaxTextSize},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RoundCapacity(c.request), c.capacity);
  }
  FileEditor editor(kBounds, nullptr, nullptr, nullptr, "");
  EXPECT_TRUE(editor.insertText(std::string(5000, 'a'), false));
  EXPECT_EQ(editor.capacity(), 8192);
  RecordingDialog dialog;
  editor.setSelection(0, 0, false);
  // With nothing selected the new bytes would come on top of the 5000 present, so the request
  // exceeds the limit. It must fail before anything is moved, leaving the old text whole.
  EXPECT_FALSE(editor.insertText(std::string(kMaxTextSize, 'b'), false));
  EXPECT_EQ(dialog.requests, std::vector<int>{kRequestOutOfMemory});
  EXPECT_EQ(editor.textLength(), 5000);
}

// A large text keeps spare room, so that typing and deleting in it do not
// move the whole text at every key, and gives the room back only once
// much of it stands empty.
TEST_F(FileEditorTest, ALargeTextGrowsWithRoomAndShrinksLate) {
  ScratchDirectory dir("roomy");
  std::string path = dir.file("big.bib");
  std::string line = "  author = {Ann Example and Bo Sample},\n";  // 40 bytes
  std::string content;
  while (content.size() + line.size() <= 1 << 20) content += line;
  // The loop stops at the last whole line within 1 MB: 26214 lines of 40 bytes are 1048560 bytes.
  const auto kSize = static_cast<TextPos>(content.size());
  WriteFile(path, content);
  RecordingDialog dialog;
  FileEditor editor(kBounds, nullptr, nullptr, nullptr, path);
  ASSERT_TRUE(editor.valid(ui::cmValid));
  const TextPos loaded = editor.capacity();
  EXPECT_EQ(loaded, RoomyCapacity(kSize));
  // The reserve is at least an eighth of the text, here 131070 bytes, far more than the thousand
  // characters typed below.
  EXPECT_GE(loaded, kSize + kSize / 8);

  // The steps run one after another on the same editor, so each begins with the text and the
  // capacity the one before left; their order is part of the test.
  struct Step {
    const char* name;
    void (*act)(FileEditor&);
    bool sameCapacity;
  } steps[] = {
      {"typing a thousand characters",
       [](FileEditor& e) {
         e.setCursorPos(e.textLength() / 2, 0);
         for (int i = 0; i < 1000; ++i) e.typeCharacter("y");
       },
       true},
      {"deleting them again",
       [](FileEditor& e) {
         // Each call removes the byte before the cursor, as a rubout does. The capacity must hold
         // through a thousand of them and not shrink with the text.
         for (int i = 0; i < 1000; ++i) e.deleteRange(e.cursorPos() - 1, e.cursorPos(), false);
       },
       true},
      {"deleting a tenth of the text",
       [](FileEditor& e) {
         e.setCursorPos(0, 0);
         e.deleteRange(0, e.textLength() / 10, false);
         e.setCursorPos(10, 0);  // the undo step lets the bytes go
         e.typeCharacter("z");
       },
       true},
      {"deleting half of what is left",
       [](FileEditor& e) {
         // Now far more than the reserve stands empty. Moving the cursor ends the undo step, which
         // lets the deleted half go, and the next typed character works on a buffer that can be
         // made smaller.
         e.deleteRange(0, e.textLength() / 2, false);
         e.setCursorPos(10, 0);
         e.typeCharacter("z");
       },
       false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    TextPos before = editor.capacity();
    step.act(editor);
    if (step.sameCapacity) {
      EXPECT_EQ(editor.capacity(), before);
    } else {
      // Bytes kept for undo live in the same buffer as the text, so the new capacity is worked out
      // from both together.
      EXPECT_EQ(editor.capacity(), RoomyCapacity(editor.textLength() + editor.buffer().undoDeleted()));
    }
  }
  EXPECT_TRUE(dialog.requests.empty());
}

TEST_F(FileEditorTest, SavingKeepsThePreviousVersionAsBak) {
  config::settings().EditorFlags = config::kEditorMakeBackup;
  ScratchDirectory dir("backup");
  std::string path = dir.file("A.TEX");
  WriteFile(path, "first\n");
  FileEditor editor(kBounds, nullptr, nullptr, nullptr, path);
  editor.setCursorPos(editor.textLength(), 0);
  editor.insertText("second\n", false);
  // The backup takes the version found on disk at this moment, not the one first loaded. That is
  // why the second save leaves "first" and "second" in A.BAK and no longer "first" alone.
  ASSERT_TRUE(editor.save());
  EXPECT_EQ(ReadFile(dir.file("A.BAK")), "first\n");
  // The save has not moved the cursor, so the text goes behind "second" without placing it again.
  editor.insertText("third\n", false);
  ASSERT_TRUE(editor.save());
  EXPECT_EQ(ReadFile(dir.file("A.BAK")), "first\nsecond\n");
  EXPECT_EQ(ReadFile(path), "first\nsecond\nthird\n");
  EXPECT_FALSE(editor.modified);
}

// A save in the middle of typing ends the undo step there: undoing the
// words typed after it comes back to the saved text (unchanged), and
// undoing further marks the text changed again.
TEST_F(FileEditorTest, UndoKnowsTheSavedTextInTheMiddleOfTyping) {
  ScratchDirectory dir("undo-save");
  std::string path = dir.file("U.TEX");
  WriteFile(path, "text");
  FileEditor editor(kBounds, nullptr, nullptr, nullptr, path);
  editor.setCursorPos(editor.textLength(), 0);
  for (char c : std::string(" saved")) editor.typeCharacter(std::string(1, c));
  ASSERT_TRUE(editor.save());
  // No cursor move separates these keys from the ones before the save, so the save alone must have
  // ended the step. Otherwise one undo would remove " saved" too.
  for (char c : std::string(" later")) editor.typeCharacter(std::string(1, c));
  EXPECT_TRUE(editor.modified);
  editor.undo();
  // Compared with the file itself: the flag may be clear only where text and disk agree.
  EXPECT_EQ(editor.text(), ReadFile(path));
  EXPECT_FALSE(editor.modified);
  // Crosses the saved state. The text now equals what was first loaded, yet the file holds "text
  // saved", so it has to count as changed; the redo returns to the file's state.
  editor.undo();
  EXPECT_EQ(editor.text(), "text");
  EXPECT_TRUE(editor.modified);
  editor.redo();
  EXPECT_FALSE(editor.modified);
}

TEST_F(FileEditorTest, SavingKeepsPermissionsAndSurvivesAVanishedFile) {
  ScratchDirectory dir("permissions");
  std::string path = dir.file("mode.tex");
  WriteFile(path, "x");
  // A mode a newly created file would seldom get by default, so a save that replaces the file must
  // carry the mode over for the check to hold.
  std::filesystem::permissions(path, std::filesystem::perms(0640));
  FileEditor editor(kBounds, nullptr, nullptr, nullptr, path);
  editor.insertText("y", false);
  ASSERT_TRUE(editor.save());
  EXPECT_EQ(FileModeBits(path), 0640u);
  EXPECT_EQ(ReadFile(path), "yx");

  // The file is deleted behind the editor's back: saving creates it again.
  std::filesystem::remove(path);
  editor.insertText("z", false);
  // The vanished file is no conflict, as there is no other version to lose, so it is created anew.
  // The "z" lands behind the "y" because the cursor stayed there: "yzx".
  ASSERT_TRUE(editor.save());
  EXPECT_EQ(ReadFile(path), "yzx");
}

TEST_F(FileEditorTest, AFileThatBecameUnreadableIsStillSaved) {
  config::settings().EditorFlags = config::kEditorMakeBackup;
  ScratchDirectory dir("unreadable-later");
  std::string path = dir.file("doc.tex");
  WriteFile(path, "before");
  // The editor below runs as the unprivileged user, who must own the file to change its mode from
  // inside the body.
  editor_test::GiveAwayToUnprivileged(path);
  // Open to everyone, so that the other user can create files here and the unreadable file is the
  // one obstacle.
  std::filesystem::permissions(dir.path(), std::filesystem::perms(0777));
  // Mode bits do not stop root from reading, so the body has to run as somebody else. Its checks
  // are folded into one bool, which is tested outside.
  bool behaved = RunWithoutRoot([&] {
    RecordingDialog dialog;
    FileEditor editor(kBounds, nullptr, nullptr, nullptr, path);
    if (editor.text() != "before") return false;
    // Behind the editor's back; still writable, so only the backup fails.
    std::filesystem::permissions(path, std::filesystem::perms::owner_write);
    // The text is already in the buffer, so the save needs to read the old file for the backup
    // alone. That copy fails without a question, and the write goes ahead.
    editor.insertText("after ", false);
    // The backup cannot be made; saving goes on without it.
    return editor.save() && dialog.requests.empty() && !editor.modified;
  });
  EXPECT_TRUE(behaved);
  // Makes the file readable again for the check below, which matters when the tests do not run as
  // root.
  std::filesystem::permissions(path, std::filesystem::perms(0644));
  EXPECT_EQ(ReadFile(path), "after before");
}

// A directory that takes no new file: a file there that the user may write
// is saved in place; a new one cannot be created, and the text stays.
TEST_F(FileEditorTest, AReadOnlyDirectorySavesInPlaceButCreatesNothing) {
  ScratchDirectory dir("readonly");
  std::string path = dir.file("keep.tex");
  std::string fresh = dir.file("new.tex");
  WriteFile(path, "old content\n");
  editor_test::GiveAwayToUnprivileged(path);
  // Without write permission on the directory no file can be created or renamed in it, while the
  // file inside can still be written by its owner. Saving has to fall back from replacing the file
  // to writing into it.
  std::filesystem::permissions(dir.path(), std::filesystem::perms(0555));
  bool behaved = RunWithoutRoot([&] {
    RecordingDialog dialog;
    FileEditor editor(kBounds, nullptr, nullptr, nullptr, path);
    editor.insertText("new ", false);
    bool saved = editor.save();
    FileEditor created(kBounds, nullptr, nullptr, nullptr, fresh);
    created.insertText("text", false);
    bool refused = !created.save();
    // The terms are evaluated from left to right: fileNames and reasons are indexed only after the
    // request list is known to hold exactly the one create error. The refused editor must still be
    // modified and keep its text, so nothing typed is lost.
    return saved && !editor.modified && ReadFile(path) == "new old content\n" && refused && created.modified &&
           created.text() == "text" && dialog.requests == std::vector<int>{kRequestCreateError} &&
           dialog.fileNames[0] == fresh && !dialog.reasons[0].empty() && !test_support::FileExists(fresh);
  });
  // Gives the directory its write permission back before the scratch directory has to be removed.
  std::filesystem::permissions(dir.path(), std::filesystem::perms(0755));
  EXPECT_TRUE(behaved);
  EXPECT_EQ(ReadFile(path), "new old content\n");
  // The save in place must leave no helper file behind, and the refused one no empty "new.tex".
  EXPECT_EQ(dir.names(), std::vector<std::string>{"keep.tex"});
}

// A file size limit makes the writing fail half-way, as a full disk would.
TEST_F(FileEditorTest, AFullDiskLeavesTheOldFileAndTheText) {
  config::settings().EditorFlags = config::kEditorMakeBackup;
  ScratchDirectory dir("full");
  std::string path = dir.file("keep.tex");
  WriteFile(path, "old content\n");
  RecordingDialog dialog;
  FileEditor editor(kBounds, nullptr, nullptr, nullptr, path);
  // Much larger than the limit of 4096 bytes set below, so the write starts and then fails part of
  // the way. The old content has 12 bytes, so its backup still fits.
  const std::string added(20000, 'n');
  editor.insertText(added, false);

  // Starts as true so that the check below fails if the body has not run at all.
  bool written = true;
  ASSERT_TRUE(test_support::WithFileSizeLimit(4096, [&] { written = editor.save(); }));

  EXPECT_FALSE(written);
  EXPECT_EQ(dialog.requests, std::vector<int>{kRequestWriteError});
  ASSERT_EQ(dialog.fileNames.size(), 1u);
  EXPECT_EQ(dialog.fileNames[0], path);
  EXPECT_FALSE(dialog.reasons[0].empty());
  EXPECT_TRUE(editor.modified);
  EXPECT_EQ(editor.text(), added + "old content\n");
  // The old file can survive a write that broke off only if the new text goes somewhere else first
  // and takes the name once it is complete.
  EXPECT_EQ(ReadFile(path), "old content\n");
  // The old version went to the backup; no half-written file is left.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"keep.BAK", "keep.tex"}));
  EXPECT_EQ(ReadFile(dir.file("keep.BAK")), "old content\n");

  // With room again the same editor saves.
  dialog.requests.clear();
  // The failed attempt must leave the editor fully usable: same text, same name, still modified.
  // The file on disk is still the version it loaded, so no question about an outside change comes
  // up either.
  EXPECT_TRUE(editor.save());
  EXPECT_EQ(ReadFile(path), added + "old content\n");
  EXPECT_TRUE(dialog.requests.empty());
}

TEST_F(FileEditorTest, AFileThatCannotBeReadIsNotTakenForANewOne) {
  ScratchDirectory dir("unreadable");
  std::string path = dir.file("secret.tex");
  WriteFile(path, "do not lose me");
  // Writable but not readable. Taken for a new file, it would open as an empty text, and the next
  // save would replace the content unseen.
  std::filesystem::permissions(path, std::filesystem::perms(0200));
  std::filesystem::permissions(dir.path(), std::filesystem::perms(0755));  // only the file is closed
  bool behaved = RunWithoutRoot([&] {
    RecordingDialog dialog;
    FileEditor editor(kBounds, nullptr, nullptr, nullptr, path);
    return !editor.valid(ui::cmValid) && dialog.requests == std::vector<int>{kRequestReadError};
  });
  EXPECT_TRUE(behaved);
  std::filesystem::permissions(path, std::filesystem::perms(0644));
  EXPECT_EQ(ReadFile(path), "do not lose me");

  RecordingDialog dialog;
  // A directory exists but cannot be read as a text, so it must give the same read error and not
  // pass for a missing file.
  FileEditor onDirectory(kBounds, nullptr, nullptr, nullptr, dir.path());
  EXPECT_FALSE(onDirectory.valid(ui::cmValid));
  EXPECT_EQ(dialog.requests, std::vector<int>{kRequestReadError});

  // A file that does not exist is a new, empty text.
  dialog.requests.clear();
  FileEditor fresh(kBounds, nullptr, nullptr, nullptr, dir.file("new.tex"));
  EXPECT_TRUE(fresh.valid(ui::cmValid));
  EXPECT_TRUE(dialog.requests.empty());
}

TEST_F(FileEditorTest, NamesAreTakenUpToTheSystemsLimit) {
  ScratchDirectory dir("long");
  // A file more than 255 bytes deep is read and saved like any other.
  const std::string deep = dir.path() + "/" + std::string(200, 'a') + "/" + std::string(200, 'b');
  std::filesystem::create_directories(deep);
  WriteFile(deep + "/c.tex", "deep text");
  struct Case {
    const char* name;
    std::string path;
    bool opens;
    std::vector<int> requests;
  } cases[] = {
      {"a name of more than 255 bytes", deep + "/c.tex", true, {}},
      {"a name over the limit is too long", "/" + std::string(platform::kMaxPathLength, 'n'), false,
       {kRequestNameTooLong}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingDialog dialog;
    FileEditor editor(kBounds, nullptr, nullptr, nullptr, c.path);
    EXPECT_EQ(editor.valid(ui::cmValid), c.opens);
    EXPECT_EQ(dialog.requests, c.requests);
    if (c.opens) {
      EXPECT_EQ(editor.fileName, c.path);
      // Its record holds the name with a length byte: the writer refuses
      // the window rather than storing another file's name.
      ui::MemoryOutputStream bytes;
      ui::ObjectWriter writer(bytes);
      // The path is over 400 bytes and a length byte reaches 255. Cutting the name would make a
      // later desktop load open some other file, so the writer goes into its failed state.
      writer.writeObject(&editor);
      EXPECT_FALSE(writer.ok());
    }
  }
  FileEditor shortName(kBounds, nullptr, nullptr, nullptr, dir.file("short.tex"));
  ui::MemoryOutputStream bytes;
  ui::ObjectWriter writer(bytes);
  writer.writeObject(&shortName);
  EXPECT_TRUE(writer.ok()) << "a name that fits is written";
  // Save As to a name over the limit is refused as too long; nothing is written.
  FileEditor editor(kBounds, nullptr, nullptr, nullptr, "");
  editor.insertText("x", false);
  RecordingDialog dialog;
  // The name passes through the dialog and is checked afterwards, hence the order of requests:
  // first the question for a name, then the complaint about its length.
  dialog.names.push_back("/" + std::string(platform::kMaxPathLength, 'n'));
  EXPECT_FALSE(editor.saveAs());
  EXPECT_EQ(dialog.requests, (std::vector<int>{kRequestSaveAsName, kRequestNameTooLong}));
}

TEST_F(FileEditorTest, ClosingAChangedTextAsks) {
  struct Case {
    const char* name;
    bool untitled;
    std::vector<std::uint16_t> answers;
    std::vector<std::string> names;
    bool mayClose;
    std::vector<int> requests;
  } cases[] = {
      {"named, yes saves", false, {ui::cmYes}, {}, true, {kRequestSaveChanged}},
      {"named, no drops the changes", false, {ui::cmNo}, {}, true, {kRequestSaveChanged}},
      {"named, cancel keeps the window", false, {ui::cmCancel}, {}, false, {kRequestSaveChanged}},
      {"untitled, yes asks for a name", true, {ui::cmYes}, {"named.tex"}, true,
       {kRequestSaveUntitled, kRequestSaveAsName}},
      {"untitled, a cancelled name keeps the window", true, {ui::cmYes}, {}, false,
       {kRequestSaveUntitled, kRequestSaveAsName}},
  };
  ScratchDirectory dir("close");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes what an earlier case saved, so that each round begins without the file and finding
    // it afterwards proves a save in this round.
    std::filesystem::remove(dir.file("named.tex"));
    std::string path = c.untitled ? std::string() : dir.file("named.tex");
    // Neither path leads to an existing file, so both kinds of editor start empty. They differ in
    // having a name, which decides between the two questions and whether a name is asked for.
    FileEditor editor(kBounds, nullptr, nullptr, nullptr, path);
    editor.insertText("text", false);
    RecordingDialog dialog;
    dialog.answers.assign(c.answers.begin(), c.answers.end());
    for (const std::string& n : c.names) dialog.names.push_back(dir.file(n));
    EXPECT_EQ(editor.valid(ui::cmClose), c.mayClose);
    EXPECT_EQ(dialog.requests, c.requests);
    bool saved = ReadFile(dir.file("named.tex")) == "text";
    // A file may appear only when the answer was yes and the close went through. A cancelled name
    // after a yes stops the close and writes nothing.
    EXPECT_EQ(saved, c.answers[0] == ui::cmYes && c.mayClose);
    // cmValid concerns the construction and not the closing, so it holds even in the cases where
    // the close was refused.
    EXPECT_EQ(editor.valid(ui::cmValid), true);
  }
  FileEditor unchanged(kBounds, nullptr, nullptr, nullptr, "");
  RecordingDialog dialog;
  EXPECT_TRUE(unchanged.valid(ui::cmClose));
  EXPECT_TRUE(dialog.requests.empty());
}

// "No" before a program run keeps the text changed (the shell keeps it
// across the run); only closing or quitting with "no" drops the changes.
TEST_F(FileEditorTest, NoBeforeARunKeepsTheChanges) {
  struct Case {
    const char* name;
    std::uint16_t command;
    std::uint16_t answer;
    bool mayClose;
    bool stillModified;
  } cases[] = {
      {"no before a run", cmCloseForRun, ui::cmNo, true, true},
      {"cancel before a run", cmCloseForRun, ui::cmCancel, false, true},
      {"yes before a run", cmCloseForRun, ui::cmYes, true, false},
      {"no when closing", ui::cmClose, ui::cmNo, true, false},
      {"no when quitting", ui::cmQuit, ui::cmNo, true, false},
  };
  ScratchDirectory dir("run");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = dir.file("doc.tex");
    // Written afresh in each round, because the "yes" case changes it.
    WriteFile(path, "disk\n");
    FileEditor editor(kBounds, nullptr, nullptr, nullptr, path);
    editor.insertText("typed ", false);
    RecordingDialog dialog;
    dialog.answers = {c.answer};
    EXPECT_EQ(editor.valid(c.command), c.mayClose);
    EXPECT_EQ(dialog.requests, std::vector<int>{kRequestSaveChanged});
    // The flag tells the two meanings of "no" apart. When closing or quitting it is cleared, which
    // drops the changes; before a run it stays set, so the text still counts as unsaved although
    // the command may go on.
    EXPECT_EQ(editor.modified, c.stillModified);
    // Even a "no" that drops the changes leaves the buffer alone; just the flag and, after "yes",
    // the file differ.
    EXPECT_EQ(editor.text(), "typed disk\n");
    EXPECT_EQ(ReadFile(path), c.answer == ui::cmYes ? "typed disk\n" : "disk\n");
  }
}

// Another program changed the file after it was loaded: saving asks before
// it replaces that version, and anything but yes keeps it and the text.
TEST_F(FileEditorTest, SavingOverAFileChangedOutsideAsksFirst) {
  struct Case {
    const char* name;
    std::function<void(const std::string&)> outside;  // given the path
    std::vector<std::uint16_t> answers;
    bool asks;
    bool saved;
  } cases[] = {
      {"nothing changed", [](const std::string&) {}, {}, false, true},
      {"a line appended, cancel", [](const std::string& p) { WriteFile(p, "one\nappended\n"); }, {ui::cmCancel},
       true, false},
      {"a line appended, yes", [](const std::string& p) { WriteFile(p, "one\nappended\n"); }, {ui::cmYes}, true,
       true},
      {"replaced by a file of the same size",
       [](const std::string& p) {
         // Written beside the file and renamed over it, so the path now leads to another file of
         // the same four bytes' length. Comparing sizes would miss this.
         WriteFile(p + ".new", "ONE\n");
         std::filesystem::rename(p + ".new", p);
       },
       {ui::cmNo}, true, false},
      {"rewritten with the same bytes",
       [](const std::string& p) {
         // The bytes stay the same and the time moves on by 1000 ns from the old one. Set by hand,
         // the difference does not depend on how fast the test runs or how coarse the clock is. It
         // must still ask, so the decision does not rest on the content.
         auto when = std::filesystem::last_write_time(p);
         WriteFile(p, "one\n");
         std::filesystem::last_write_time(p, when + std::chrono::nanoseconds(1000));
       },
       {ui::cmCancel}, true, false},
      {"deleted", [](const std::string& p) { std::filesystem::remove(p); }, {}, false, true},
  };
  ScratchDirectory dir("outside");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = dir.file("a.tex");
    WriteFile(path, "one\n");
    FileEditor editor(kBounds, nullptr, nullptr, nullptr, path);
    editor.setCursorPos(editor.textLength(), 0);
    editor.insertText("mine\n", false);
    // Runs after loading and typing, so the version the editor remembers is older than the one on
    // disk.
    c.outside(path);
    // Taken after the outside change: a refused save must leave the other program's version and
    // not the one first loaded.
    const std::string before = ReadFile(path);
    RecordingDialog dialog;
    dialog.answers.assign(c.answers.begin(), c.answers.end());
    EXPECT_EQ(editor.save(), c.saved);
    EXPECT_EQ(dialog.requests, c.asks ? std::vector<int>{kRequestChangedOnDisk} : std::vector<int>{});
    if (c.asks) {
      EXPECT_EQ(dialog.fileNames, std::vector<std::string>{path});
    }
    // A yes replaces the other version completely and merges nothing: the appended line is gone
    // and the file holds "one" and "mine".
    EXPECT_EQ(ReadFile(path), c.saved ? "one\nmine\n" : before);
    EXPECT_EQ(editor.modified, !c.saved);
    // Once saved, the file is the text's own again: no second question.
    if (c.saved) {
      // The save must renew the remembered version of the file. If it kept the old one, the editor
      // would take its own write for an outside change and ask again.
      editor.insertText("x", false);
      EXPECT_TRUE(editor.save());
      EXPECT_EQ(dialog.requests.size(), c.asks ? 1u : 0u);
    }
  }
}

// A window coming to the front shows its file as it is now when its text
// is unchanged, the cursor on the same line; a changed text stays.
TEST_F(FileEditorTest, AnUnchangedTextFollowsItsFileWhenItComesToTheFront) {
  struct Case {
    const char* name;
    bool typed;          // the text was changed here
    std::string after;   // the file from outside; "" leaves it
    std::string text;    // the editor's text afterwards
    int cursorLine;      // 0-based
  } cases[] = {
      {"changed outside", false, "l1\nnew\nl2\nl3\nl4\n", "l1\nnew\nl2\nl3\nl4\n", 2},
      {"changed outside and here", true, "l1\nnew\nl2\nl3\nl4\n", "X l1\nl2\nl3\n", 2},
      {"not changed", false, "", "l1\nl2\nl3\n", 2},
      {"shorter now", false, "only\n", "only\n", 1},
  };
  ScratchDirectory dir("front");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = dir.file("b.tex");
    WriteFile(path, "l1\nl2\nl3\n");
    RecordingDialog dialog;
    FileEditor editor(kBounds, nullptr, nullptr, nullptr, path);
    if (c.typed) editor.insertText("X ", false);
    editor.setCursorPos(editor.lineNumberToPos(3), 0);
    if (!c.after.empty()) {
      WriteFile(path, c.after);
      auto when = std::filesystem::last_write_time(path);
      // Moves the time on by a second, since writing twice in quick succession could otherwise
      // leave the same time stamp and hide the change.
      std::filesystem::last_write_time(path, when + std::chrono::seconds(1));
    }
    // Becoming active is what makes the editor look at its file again. An unmodified text is
    // reloaded without a question; a modified one is kept, and the difference is left for the save
    // to ask about.
    editor.setState(ui::sfActive, true);
    EXPECT_EQ(editor.text(), c.text);
    // The row is kept and not the words: after "new" is put in as the second line, row 2 shows
    // "l2" instead of "l3". In "only" with its line feed the last row is the empty one behind it,
    // so the cursor stops at 1.
    EXPECT_EQ(editor.cursorCell.y, c.cursorLine);
    EXPECT_EQ(editor.modified, c.typed);
    EXPECT_TRUE(dialog.requests.empty());
    // What was read is the file's version now: saving asks nothing.
    if (!c.typed) {
      // The reload must also renew the remembered version of the file, or this save would ask
      // about a change the user already has on screen.
      editor.insertText("s", false);
      EXPECT_TRUE(editor.save());
      EXPECT_TRUE(dialog.requests.empty());
    }
  }
}

// What the file is decides how it is saved: a read-only file is refused
// (and its backup left alone), a file with other names is written in place
// so that every name sees the text, another user's file stays theirs.
TEST_F(FileEditorTest, SavingHonoursReadOnlyMarksLinksAndOwners) {
  config::settings().EditorFlags = config::kEditorMakeBackup;
  ScratchDirectory dir("honour");

  std::string readOnly = dir.file("ro.tex");
  WriteFile(readOnly, "old\n", 0444);
  // An earlier backup, there to show the order of work: the refusal must come before the backup is
  // made, or "older" would be overwritten for a save that never happens.
  WriteFile(dir.file("ro.BAK"), "older\n");
  {
    RecordingDialog dialog;
    FileEditor editor(kBounds, nullptr, nullptr, nullptr, readOnly);
    editor.insertText("new ", false);
    // This runs without switching users, so the refusal is expected from root as well, whom the
    // system would let write. The read-only mark itself has to be looked at.
    EXPECT_FALSE(editor.save());
    EXPECT_EQ(dialog.requests, std::vector<int>{kRequestWriteError});
    ASSERT_EQ(dialog.reasons.size(), 1u);
    EXPECT_NE(dialog.reasons[0].find("Permission denied"), std::string::npos) << dialog.reasons[0];
    EXPECT_TRUE(editor.modified);
    EXPECT_EQ(ReadFile(readOnly), "old\n");
    EXPECT_EQ(FileModeBits(readOnly), 0444u);
    EXPECT_EQ(ReadFile(dir.file("ro.BAK")), "older\n");
  }

  std::string linked = dir.file("linked.tex");
  std::string other = dir.file("other-name.tex");
  WriteFile(linked, "shared\n");
  // A second name for the same file. Replacing the file by renaming a new one over it would give
  // the new text to one name and leave the old text under the other.
  std::filesystem::create_hard_link(linked, other);
  {
    RecordingDialog dialog;
    FileEditor editor(kBounds, nullptr, nullptr, nullptr, linked);
    editor.insertText("both ", false);
    EXPECT_TRUE(editor.save());
    EXPECT_TRUE(dialog.requests.empty());
    EXPECT_EQ(ReadFile(linked), "both shared\n");
    EXPECT_EQ(ReadFile(other), "both shared\n");
    // Equal contents could also come from two separate files; this shows that both names still
    // lead to one.
    EXPECT_TRUE(std::filesystem::equivalent(linked, other));
    // Writing in place changes the file under each of its names, so the backup has to be a real
    // copy. Another link would now show "both shared".
    EXPECT_EQ(ReadFile(dir.file("linked.BAK")), "shared\n");
  }
}

TEST_F(FileEditorTest, BlockFilesAreReadAtTheCursorAndWrittenFromTheSelection) {
  ScratchDirectory dir("block");
  WriteFile(dir.file("part.tex"), "PART");
  FileEditor editor(kBounds, nullptr, nullptr, nullptr, "");
  editor.insertText("ab", false);
  editor.setCursorPos(1, 0);
  RecordingDialog dialog;
  dialog.names = {dir.file("part.tex")};
  ui::Event read = ui::Event::command(cmReadBlock);
  editor.handleEvent(read);
  // The editor must clear the event it handled, so that no other view acts on the same command.
  EXPECT_EQ(read.what, ui::evNothing);
  EXPECT_EQ(editor.text(), "aPARTb");
  // The block goes in as one undo step, so a single undo removes the four bytes between "a" and
  // "b".
  editor.undo();
  EXPECT_EQ(editor.text(), "ab");

  // A missing block file is reported.
  dialog.requests.clear();
  dialog.names = {dir.file("missing.tex")};
  editor.readBlock();
  EXPECT_EQ(dialog.requests, (std::vector<int>{kRequestBlockFileName, kRequestReadError}));

  // Writing replaces an existing file with the block.
  WriteFile(dir.file("out.tex"), "old");
  // The undo brought the text back to "ab", so this selects the "a" alone. One byte written over
  // the three of "old" must leave one byte, with no rest of the old content.
  editor.setSelection(0, 1, false);
  dialog.names = {dir.file("out.tex")};
  editor.writeBlock();
  EXPECT_EQ(ReadFile(dir.file("out.tex")), "a");
  EXPECT_EQ(editor.text(), "ab");
}

TEST_F(FileEditorTest, TheDesktopRecordBringsFileSelectionAndBookmarksBack) {
  // The reader builds objects by their registered types, so both sets must be registered before
  // the group is read back.
  ui::RegisterFrameworkStreamTypes();
  RegisterEditorStreamTypes();
  ScratchDirectory dir("stream");
  std::string path = dir.file("doc.tex");
  WriteFile(path, "line one\nline two\nline three\n");

  auto original = std::make_unique<ui::Group>(ui::Rect(0, 0, 80, 25));
  auto* hBar = new ui::ScrollBar(ui::Rect(18, 24, 78, 25));
  auto* vBar = new ui::ScrollBar(ui::Rect(79, 1, 80, 24));
  auto* indicator = new EditIndicator(ui::Rect(2, 24, 18, 25));
  // The bars and the indicator go into the same group as the editor, so that its links to them can
  // be found again when the group is read. The checks on hScrollBar and indicator below depend on
  // this.
  original->insert(hBar);
  original->insert(vBar);
  original->insert(indicator);
  auto* editor = new FileEditor(ui::Rect(1, 1, 79, 24), hBar, vBar, indicator, path);
  original->insert(editor);
  editor->setBookmark(3, 14);
  // Selects "line" in the second line, which begins at 9. The last argument puts the cursor at the
  // start of the selection instead of its end, and the record has to bring that back too.
  editor->setSelection(9, 13, true);

  ui::MemoryOutputStream bytes;
  ui::ObjectWriter writer(bytes);
  writer.writeObject(original.get());
  ASSERT_TRUE(writer.ok());

  // Reads the same stored bytes each time it is called. The second call thus meets a changed file
  // with an unchanged record, which shows that the text comes from the file and the record adds
  // name and positions.
  auto load = [&] {
    ui::MemoryInputStream input(bytes.bytes());
    ui::ObjectReader reader(input);
    auto group = reader.readObjectAs<ui::Group>();
    EXPECT_TRUE(reader.ok());
    return group;
  };
  auto restored = load();
  ASSERT_TRUE(restored);
  FileEditor* back = nullptr;
  for (ui::View* v : restored->subviews())
    if (auto* e = dynamic_cast<FileEditor*>(v)) back = e;
  ASSERT_NE(back, nullptr);
  restored->awaken();
  EXPECT_EQ(back->fileName, path);
  EXPECT_EQ(back->text(), "line one\nline two\nline three\n");
  EXPECT_EQ(back->selectionStart, 9);
  EXPECT_EQ(back->selectionEnd, 13);
  EXPECT_EQ(back->cursorPos(), 9);
  EXPECT_EQ(back->bookmark(3), 14);
  EXPECT_NE(back->hScrollBar, nullptr);
  EXPECT_NE(back->indicator, nullptr);
  // Position 9 is the first column of the second line; both coordinates count from 0.
  EXPECT_EQ(back->indicator->location, (ui::Point{0, 1}));

  // The file shrank meanwhile: the selection is dropped, the cursor at the start.
  WriteFile(path, "short\n");
  auto shrunk = load();
  ASSERT_TRUE(shrunk);
  for (ui::View* v : shrunk->subviews())
    if (auto* e = dynamic_cast<FileEditor*>(v)) back = e;
  EXPECT_EQ(back->text(), "short\n");
  EXPECT_EQ(back->cursorPos(), 0);
  EXPECT_FALSE(back->hasSelection());
  // The selection is given up when it no longer fits, while a bookmark is kept and moved to the
  // end of the text: 14 becomes 6, the length of the new content.
  EXPECT_EQ(back->bookmark(3), 6);
}

// A stored position may fall inside a character of a file changed since. It then moves back to
// that character's start, or to the CR of a CR LF pair: with two-byte characters, 3 becomes 2. A
// byte that belongs to no valid sequence counts as a character of its own, so positions at or
// behind it stay.
TEST_F(FileEditorTest, RestoredPositionsLandOnCharacterStartsOfTheFileAsItIsNow) {
  ui::RegisterFrameworkStreamTypes();
  RegisterEditorStreamTypes();
  ScratchDirectory dir("snap");
  const std::string path = dir.file("doc.tex");
  struct Case {
    const char* name;
    std::string nowOnDisk;
    TextPos stored;
    TextPos restored;
  } cases[] = {
      {"inside a two-byte character", "\xc3\xa4\xc3\xa4\xc3\xa4\n", 3, 2},
      {"between CR and LF", "ab\r\ncd\n", 3, 2},
      {"second byte of a four-byte character", "\xf0\x9f\x98\x80x\n", 1, 0},
      {"last byte of a four-byte character", "\xf0\x9f\x98\x80x\n", 3, 0},
      {"after a four-byte character", "\xf0\x9f\x98\x80x\n", 4, 4},
      {"after a broken sequence", "\xc3y\xa4z\n", 1, 1},
      {"at a stray continuation byte", "\xc3y\xa4z\n", 2, 2},
      {"after CR LF", "ab\r\ncd\n", 4, 4},
      {"beyond the end", "ab\n", 9, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Eleven plain bytes, so each stored position, up to 9, is valid and on a character start when
    // it is written. Any later shift comes from the new content.
    WriteFile(path, "0123456789\n");
    FileEditor original(kBounds, nullptr, nullptr, nullptr, path);
    original.setBookmark(0, c.stored);
    original.setSelection(c.stored, c.stored, true);
    ui::MemoryOutputStream bytes;
    ui::ObjectWriter writer(bytes);
    writer.writeObject(&original);
    ASSERT_TRUE(writer.ok());

    // Replaced between writing and reading the record, so the positions first meet the new bytes
    // during the read.
    WriteFile(path, c.nowOnDisk);
    ui::MemoryInputStream input(bytes.bytes());
    ui::ObjectReader reader(input);
    auto back = reader.readObjectAs<FileEditor>();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->text(), c.nowOnDisk);
    EXPECT_EQ(back->bookmark(0), c.restored);
    // Beyond the end the two differ: the bookmark goes to the end of the text, whereas the
    // selection is dropped and with it the stored cursor. The cursor is therefore compared only
    // when the stored position still fits.
    if (c.stored <= back->textLength()) {
      EXPECT_EQ(back->cursorPos(), c.restored);
    }
  }
}

TEST_F(FileEditorTest, AnEditorThatShowsNoCellIsNeitherStoredNorRead) {
  RegisterEditorStreamTypes();
  MemoField shown(ui::Rect(0, 0, 30, 4), nullptr, nullptr, nullptr, 200);
  ui::MemoryOutputStream bytes;
  ui::ObjectWriter writer(bytes);
  writer.writeObject(&shown);
  ASSERT_TRUE(writer.ok());
  struct Case {
    const char* name;
    std::size_t at;  // a byte of the view's size: type (2), origin (4), size
  } cases[] = {{"no columns", 6}, {"no rows", 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint8_t> damaged = bytes.bytes();
    // Width and height are 30 and 4, and each fits in the low byte, which comes first. Clearing
    // that byte makes the size 0 and leaves the rest of the record intact.
    damaged[c.at] = 0;
    ui::MemoryInputStream input(damaged);
    ui::ObjectReader reader(input);
    EXPECT_EQ(reader.readObjectAs<MemoField>(), nullptr);
    // The status has to name bad data, and no half-built object may come back.
    EXPECT_EQ(reader.status(), ui::StreamStatus::kBadData);
  }
  // The writer applies the same rule as the reader, so a record that could not be loaded again is
  // not produced in the first place.
  MemoField hidden(ui::Rect(0, 0, 0, 4), nullptr, nullptr, nullptr, 200);
  ui::MemoryOutputStream refused;
  ui::ObjectWriter refusing(refused);
  refusing.writeObject(&hidden);
  EXPECT_EQ(refusing.status(), ui::StreamStatus::kBadData);
}

TEST_F(FileEditorTest, AMemoFieldRecordKeepsItsText) {
  ui::RegisterFrameworkStreamTypes();
  RegisterEditorStreamTypes();
  MemoField memo(ui::Rect(0, 0, 30, 4), nullptr, nullptr, nullptr, 200);
  memo.insertText("two\r\nlines", false);
  ui::MemoryOutputStream bytes;
  ui::ObjectWriter writer(bytes);
  writer.writeObject(&memo);
  ASSERT_TRUE(writer.ok());
  ui::MemoryInputStream input(bytes.bytes());
  ui::ObjectReader reader(input);
  auto back = reader.readObjectAs<MemoField>();
  ASSERT_TRUE(back);
  EXPECT_TRUE(reader.ok());
  EXPECT_EQ(back->text(), "two\r\nlines");
  // A memo's buffer has the fixed size given when it was made. It is stored with the text, so the
  // field accepts as much after loading as before.
  EXPECT_EQ(back->capacity(), 200);

  // A record whose text is longer than its buffer is refused.
  std::vector<std::uint8_t> damaged = bytes.bytes();
  // Low byte first, 0xFF and 0x7F read as a length of 32767, far beyond the buffer of 200 bytes.
  // The reader has to compare the length with the capacity before it copies, and then return
  // nothing.
  damaged[damaged.size() - 11 - 2] = 0xFF;  // the text length's low byte
  damaged[damaged.size() - 11 - 1] = 0x7F;
  ui::MemoryInputStream badInput(damaged);
  ui::ObjectReader badReader(badInput);
  EXPECT_EQ(badReader.readObjectAs<MemoField>(), nullptr);
  EXPECT_FALSE(badReader.ok());
}

}  // namespace
}  // namespace editor
