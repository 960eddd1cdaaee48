// The end of a run: the METAFONT job chain, the output screen, the TeX log
// and the editor at the error answered with E, the exit-code report; and
// the start of either editor.
#include "launch/run_completion.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "config/command_numbers.h"
#include "config/command_table.h"
#include "config/message_texts.h"
#include "config/settings.h"
#include "editor/edit_window.h"
#include "editor/editor_hooks.h"
#include "editor/file_editor.h"
#include "editor/file_viewer.h"
#include "editor/window_services.h"
#include "launch/launch_commands.h"
#include "launch/placeholders.h"
#include "launch/program_runner.h"
#include "launch/run_note.h"
#include "launch/scratch_files.h"
#include "launcher/launcher_block.h"
#include "logscan/log_messages.h"
#include "logscan/scan_log.h"
#include "support/test_files.h"
#include "ui/application.h"
#include "ui/desktop.h"
#include "ui/headless_backend.h"

namespace launch {
namespace {

namespace fs = std::filesystem;
using namespace ::config::commands;

// Drives the end of a run and the start of an editor on a headless screen, without running any
// program. What would have been started shows only as the command number and program words in the
// launcher's memory and as a count of hand-overs. A test sets up entries, flags and a log, calls
// FinishRun with a command number and an exit code, and then reads that memory, the log state, the
// windows and the last screen. Settings, run context, placeholders and hooks are shared by the
// whole process, so the fixture sets them up before each test and puts them back afterwards.
constexpr int kTeX = SlotCommand(config::kSlotTeXprg);         // 1037
constexpr int kBigTeX = SlotCommand(config::kSlotBigTeXprg);   // 1038
constexpr int kMFjob = SlotCommand(config::kSlotMFjob);        // 1041
constexpr int kFonts = ToolCommand(0);                         // 1100
// The job carries the number of the program that asked for it plus one bit, so the end of the job
// can tell which program to run again.
constexpr int kFontsJob = kFonts | kMetafontJobBit;

// Name differs from Program on purpose: the reports are checked for Name, the launcher's words for
// Program. With the defaults the words are sh, -c and true, and the entry names no log.
std::unique_ptr<config::ProgramEntry> Entry(const char* name, std::uint16_t flags, const char* cmdLine = "-c true",
                                            const char* logfile = "") {
  auto entry = std::make_unique<config::ProgramEntry>();
  entry->Name = name;
  entry->Program = "sh";
  entry->CmdLine = cmdLine;
  entry->Logfile = logfile;
  entry->Flags = flags;
  return entry;
}

class RunCompletionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    config::ResetSettings();
    ASSERT_EQ(config::LoadTextFile(QB_SOURCE_DIR "/data/QUILLBOX.TXT"), 0);
    editor::RegisterWindowStreamTypes();
    app = std::make_unique<ui::Application>(backend);
    app->initScreen();
    // The vector gets its full size before the span is made over it, because a later reallocation
    // would leave the span pointing at freed memory.
    bytes.assign(launcher::kLauncherMemorySize, 0);
    RunContext& run = installedRunContext();
    run.memory = launcher::LauncherMemory(std::span<std::uint8_t>(bytes));
    run.memory->initialize();
    // Stands in for handing control to the launcher and only counts. It captures the fixture, so
    // TearDown has to replace the run context before the fixture goes.
    run.hooks.endForLauncher = [this] { ++handedOver; };
    InstallLogAnalysisHooks();

    config::Settings& s = config::settings();
    // Only CurrentFile is set, MainFile is left alone. With this document %PBp.log in the TeX
    // entries names main.log in the scratch directory.
    s.CurrentFile = dir.file("main.tex");
    s.UseInternalEditor = 1;
    s.ProgramSlots.set(config::kSlotTeXprg, Entry("pdfLaTeX", 0, "-c true", "%PBp.log"));
    s.ProgramSlots.set(config::kSlotBigTeXprg, Entry("LuaLaTeX", 0, "-c true", "%PBp.log"));
    // %sm becomes the path of the job file, main.mfj beside the document, as the last word of the
    // command line.
    s.ProgramSlots.set(config::kSlotMFjob, Entry("METAFONT", 0, "-c true %sm"));
    s.ToolList.append(Entry("Fonts", kChainMetafontJob));
    writeFile("main.tex", "\\relax\n");
  }
  void TearDown() override {
    app.reset();
    installedRunContext() = RunContext();
    // Starting an editor and answering E change these two placeholders, so they go back to an
    // empty line number and to %e, which stands for the current file.
    placeholderContext().errorLine = "";
    placeholderContext().editorFileName = "%e";
    logscan::ClearMessages();
    logscan::scanHooks() = logscan::ScanHooks();
    editor::SetMessageStepHook(nullptr);
    config::UnloadTextFile();
    config::ResetSettings();
  }

  void writeFile(const std::string& name, const std::string& content) {
    // Creates the parent directories first, so a name may lead into a subdirectory that is not
    // there yet.
    fs::create_directories(fs::path(dir.file(name)).parent_path());
    test_support::WriteFile(dir.file(name), content);
  }
  // The fixture's files copied into the scratch directory.
  void copyFixture(const std::string& fixture) {
    // SetUp has already written main.tex, and a test may copy a fixture over earlier files.
    // Without overwrite_existing the copy would throw on a name that is already there.
    fs::copy(QB_SOURCE_DIR "/tests/logscan/fixtures/" + fixture, dir.path(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }

  // Runs FinishRun with a key queued for a message, and tells whether a
  // message took it.
  bool finish(int number, int exitCode) {
    // The key has to be queued before the call, since a message waits for one inside FinishRun. If
    // no message comes up, Esc stays in the queue, and that is how the two outcomes are told
    // apart.
    backend.pushKey(ui::kbEsc);
    FinishRun(*app, number, exitCode);
    const bool told = backend.queueEmpty();
    // An Esc that was not taken is removed here, after the result was read, or it would close the
    // message of the next run and falsify its answer.
    while (!backend.queueEmpty()) {
      ui::Event drop;
      backend.poll(drop, 0);
    }
    return told;
  }
  // Reads the last frame that was sent to the screen. The tests look for a message's text here
  // after finish() has returned, when the message itself is already closed.
  std::string shown() { return backend.lastFlushed().text(); }
  launcher::LauncherMemory& memory() { return *installedRunContext().memory; }
  std::uint16_t pending() { return memory().get(launcher::kPendingCommand); }
  std::vector<std::string> words() { return memory().get(launcher::kProgramWords); }
  editor::EditWindow* front() { return editor::FrontEditWindow(); }

  ui::HeadlessBackend backend{80, 25};
  std::unique_ptr<ui::Application> app;
  testing::ScratchFiles dir;
  std::vector<std::uint8_t> bytes;
  // Adds up over a whole test, so a test with several runs compares with the earlier count or sets
  // it back to 0.
  int handedOver = 0;
};

TEST_F(RunCompletionTest, AnExitCodeIsReportedExceptTeXsOneAndTheLogIsScannedAfterTeXFailed) {
  // A log without messages: scanning it sets LogScanned but leaves the message list empty, which
  // differs from the state seeded below.
  writeFile("main.log", "This is TeX\n**main\n");
  struct Case {
    const char* name;
    int number;
    int exitCode;
    std::uint16_t toolFlags;
    bool told;
    bool scanned;
    int userScreens;
  } cases[] = {
      {"TeX ended with 0: nothing", kTeX, 0, 0, false, false, 0},
      {"TeX ended with 1 (warnings): nothing, no scan", kTeX, 1, 0, false, false, 0},
      {"TeX ended with 2: the log is scanned and the code reported", kTeX, 2, 0, true, true, 0},
      {"the big TeX too", kBigTeX, 3, 0, true, true, 0},
      {"a tool's 1 is reported", kFonts, 1, 0, true, false, 0},
      {"an exit code 0 asks nothing", kFonts, 0, 0, false, false, 0},
      {"with Flags 1 the output screen is shown", kFonts, 0, kShowOutputScreen, false, false, 1},
      {"and before a message", kFonts, 4, kShowOutputScreen, true, false, 1},
      {"exit code 8 without Flags 4 starts no job", kFonts, 8, 0, true, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Messages of an earlier scan: a TeX run's end forgets them.
    logscan::ClearMessages();
    // Seeds a scanned log with one message so that each outcome leaves its own trace. A tool
    // leaves both as they are, TeX ending with 0 or 1 clears both, and TeX ending with 2 or more
    // scans again and finds no message.
    logscan::logState().LogScanned = true;
    logscan::logState().MessageList = {{5, 1, 3}};
    config::settings().ToolList.at(0)->Flags = c.toolFlags;
    const int screensBefore = backend.userScreenCount();
    EXPECT_EQ(finish(c.number, c.exitCode), c.told);
    const bool teX = c.number == kTeX || c.number == kBigTeX;
    // True has two sources: a new scan after TeX failed, or the seeded value that a tool's end
    // left alone. For kFonts with exit code 1, scanned is false and teX is false, so true is
    // expected.
    EXPECT_EQ(logscan::logState().LogScanned, c.scanned || !teX);
    EXPECT_EQ(logscan::logState().MessageList.empty(), teX);
    // The backend counts over all cases, so only the difference belongs to this one.
    EXPECT_EQ(backend.userScreenCount() - screensBefore, c.userScreens);
    if (c.userScreens > 0) {
      EXPECT_EQ(backend.userScreenPrompt(), config::GetText(config::kTextAnyKey)) << "the output screen says how to go back";
    }
    EXPECT_EQ(handedOver, 0);
  }
  // One more failing run, to check that the report takes its name from the big TeX's own slot and
  // not from the other TeX entry.
  finish(kBigTeX, 3);
  EXPECT_NE(shown().find("LuaLaTeX ended with exit code 3."), std::string::npos) << shown();
}

TEST_F(RunCompletionTest, ExitCodeEightWithFlagsFourRunsTheJobAndThenTheProgramAgain) {
  // The flag for the output screen is set as well, to show that a request for the job comes first:
  // the count of user screens stays 0 below.
  config::settings().ToolList.at(0)->Flags = kChainMetafontJob | kShowOutputScreen;
  // The program asks for its job: the job runs, for the program.
  EXPECT_FALSE(finish(kFonts, 8));
  EXPECT_EQ(handedOver, 1);
  EXPECT_EQ(pending(), kFontsJob);
  EXPECT_EQ(words(), (std::vector<std::string>{"sh", "-c", "true", dir.file("main.mfj")}));
  EXPECT_EQ(backend.userScreenCount(), 0);

  // The job succeeded: its file goes, the program runs again.
  writeFile("main.mfj", "mode=localfont; input logo10\n");
  EXPECT_FALSE(finish(kFontsJob, 0));
  EXPECT_FALSE(fs::exists(dir.file("main.mfj")));
  EXPECT_EQ(handedOver, 2);
  // The program is run again under the number of the job slot, not its own. Its next end is
  // therefore no longer that of a program that may ask for a job, which stops the chain. The words
  // are still the tool's, without a job file.
  EXPECT_EQ(pending(), kMFjob);
  EXPECT_EQ(words(), (std::vector<std::string>{"sh", "-c", "true"}));

  // The job failed: its file goes, the job's exit code is reported, and
  // the last run is the job's.
  writeFile("main.mfj", "mode=localfont; input logo10\n");
  EXPECT_TRUE(finish(kFontsJob, 3));
  EXPECT_FALSE(fs::exists(dir.file("main.mfj")));
  EXPECT_EQ(handedOver, 2);
  EXPECT_EQ(pending(), kMFjob);
  EXPECT_NE(shown().find("METAFONT ended with exit code 3."), std::string::npos) << shown();

  // A job that itself ends with 8 starts no further job.
  EXPECT_TRUE(finish(kFontsJob, 8));
  EXPECT_EQ(handedOver, 2);

  // Without a job program the program's 8 is reported.
  config::settings().ProgramSlots.set(config::kSlotMFjob, nullptr);
  // With the slot empty there is nothing to chain to, so the request falls through to the ordinary
  // report under the tool's own name.
  EXPECT_TRUE(finish(kFonts, 8));
  EXPECT_NE(shown().find("Fonts ended with exit code 8."), std::string::npos) << shown();
}

// A program that keeps ending with 8 although its job succeeds: the job
// runs once, the program once more, and then its 8 is reported, whether
// the runs go through the launcher (the next finished-command is the one
// left in the launcher's memory) or to the daemon (the one it posts).
TEST_F(RunCompletionTest, ProgramAndJobDoNotTakeTurnsForEver) {
  struct Case {
    const char* name;
    bool daemon;
  } cases[] = {{"through the launcher", false}, {"through the daemon", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    config::Settings& s = config::settings();
    // Both the tool and the job need the flag, or one half of the chain would go through the
    // launcher and the other to the daemon.
    const std::uint16_t daemonFlag = c.daemon ? kDaemonProgram : 0;
    s.ToolList.at(0)->Flags = kChainMetafontJob | daemonFlag;
    s.ProgramSlots.at(config::kSlotMFjob)->Flags = daemonFlag;
    // Each run ends at once: the job with 0, the program with 8.
    std::vector<std::pair<int, int>> posted;
    // Returning true says that the daemon took the run. The hook refers to the local vector
    // posted, which is why it is removed at the end of each case.
    installedRunContext().hooks.handOverToDaemon = [&posted](const config::ProgramEntry& entry, int number,
                                                             const DaemonCommand&) {
      // The exit code goes by the entry's name, not by the number: the repeated program comes with
      // the number of the job slot, but its entry is still Fonts and must end with 8 again.
      posted.emplace_back(number, entry.Name.str() == "METAFONT" ? 0 : 8);
      return true;
    };
    handedOver = 0;
    std::vector<int> finished;
    std::pair<int, int> next{kFonts, kMetafontJobWanted};
    // The limit turns an endless chain into a failed comparison below instead of a test that
    // hangs.
    for (int turn = 0; turn < 10; ++turn) {
      finished.push_back(next.first);
      posted.clear();
      const int launcherRuns = handedOver;
      const bool told = finish(next.first, next.second);
      if (handedOver > launcherRuns) {
        const int ran = pending();
        // The launcher's memory is read for the number only, so the job bit decides here: a number
        // with the bit is the job and ends with 0, one without it is the program and ends with 8.
        next = {ran, (ran & kMetafontJobBit) ? 0 : 8};
      } else if (!posted.empty()) {
        next = posted.back();
      } else {
        EXPECT_TRUE(told);
        break;
      }
    }
    // Three ends in all: the tool asks for its job, the job succeeds, and the repeated program
    // ends with 8 under the job slot's number. This is also why the report below says METAFONT.
    EXPECT_EQ(finished, (std::vector<int>{kFonts, kFontsJob, kMFjob}));
    EXPECT_NE(shown().find("METAFONT ended with exit code 8."), std::string::npos) << shown();
    installedRunContext().hooks.handOverToDaemon = nullptr;
  }
}

// The window that had the focus before the report has it again once a key
// closed the report, whether the run's end opened it or it was there.
TEST_F(RunCompletionTest, TheFrontWindowHasTheFocusAgainAfterTheReport) {
  struct Case {
    const char* what;
    int number;
    int exitCode;
    // Either the text of main.log or the name of a fixture directory to copy; nullptr leaves the
    // log as it is.
    const char* log;
  } cases[] = {
      {"a tool's exit code 2", kFonts, 2, nullptr},
      {"TeX's exit code 2 without an E answer", kTeX, 2, "This is TeX\n**main\n"},
      {"TeX's exit code 2 with the E answer", kTeX, 2, "edit_in_input"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.log != nullptr && std::string(c.log) == "edit_in_input") {
      copyFixture("edit_in_input");
      config::settings().ProgramSlots.at(config::kSlotTeXprg)->Logfile = "%PBp.edit.250.log";
    } else if (c.log != nullptr) {
      writeFile("main.log", c.log);
      config::settings().ProgramSlots.at(config::kSlotTeXprg)->Logfile = "%PBp.log";
    }
    // Gives every case a window that is there before the run ends. In the last case the E answer
    // brings up another file, and then that window is the one to get the focus back.
    editor::OpenEditor(dir.file("main.tex"), true);
    EXPECT_TRUE(finish(c.number, c.exitCode));
    editor::EditWindow* window = front();
    ASSERT_NE(window, nullptr);
    // The message took the focus while it was open. Being the desktop's current view is not enough
    // for typing to work again: the window must be active and the editor view inside it focused
    // too.
    EXPECT_EQ(app->desktop->current, window);
    EXPECT_TRUE(window->state & ui::sfActive);
    EXPECT_TRUE(window->state & ui::sfFocused);
    EXPECT_TRUE(window->editor->state & ui::sfFocused);
  }
}

TEST_F(RunCompletionTest, TheEAnswerOpensTheInternalEditorAtTheErrorWithTheLogBelow) {
  copyFixture("edit_in_input");
  config::Settings& s = config::settings();
  s.ProgramSlots.at(config::kSlotTeXprg)->Logfile = "%PBp.edit.250.log";
  EXPECT_TRUE(finish(kTeX, 2));
  EXPECT_NE(shown().find("pdfLaTeX ended with exit code 2."), std::string::npos) << shown();

  // Both the directory and the file name contain a blank, so the name has to come out of the log
  // whole.
  const std::string part = dir.file("my parts/second part.tex");
  editor::EditWindow* window = front();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->editor->fileName, part);
  EXPECT_EQ(window->editor->cursorCell.y + 1, 3);
  EXPECT_EQ(s.CurrentFile.str(), part);
  // The document that was typeset stays the one TeX runs on.
  EXPECT_EQ(s.MainFile.str(), dir.file("main.tex"));
  EXPECT_EQ(placeholderContext().errorLine.str(), "3");
  const logscan::LogState& log = logscan::logState();
  // The E answer ends the run, so the error it belongs to is the last message in the list, and
  // stepping starts from there.
  EXPECT_EQ(log.CurrentMessage, static_cast<int>(log.MessageList.size()) - 1);
  editor::FileViewerWindow* logWindow = editor::FindFileViewer(dir.file("main.edit.250.log"));
  ASSERT_NE(logWindow, nullptr);
  EXPECT_EQ(logWindow->viewer->currentLine, log.MessageList.back().LogLine);
  // A rectangle's lower edge is exclusive, so equal values mean that the log starts on the row
  // right after the editor window.
  EXPECT_EQ(logWindow->getBounds().a.y, window->getBounds().b.y);

  // The editor's Ctrl-Q W steps back to the warning of the same file.
  editor::MessageStepHook(part, 3, false);
  EXPECT_EQ(window->editor->cursorCell.y + 1, 2);
  EXPECT_EQ(logWindow->viewer->lines[static_cast<std::size_t>(logWindow->viewer->currentLine)].substr(0, 14),
            "LaTeX Warning:");
}

TEST_F(RunCompletionTest, TheEAnswerRunsTheExternalEditorOnTheErrorsFile) {
  copyFixture("edit_in_input");
  config::Settings& s = config::settings();
  s.UseInternalEditor = 0;
  s.ProgramSlots.at(config::kSlotTeXprg)->Logfile = "%PBp.edit.79.log";
  s.ProgramSlots.set(config::kSlotEditor, Entry("Vi", 0, "+%sj %sc"));
  // No message this time: the hand-over to the external editor takes the place of the exit-code
  // report.
  EXPECT_FALSE(finish(kTeX, 2));
  EXPECT_EQ(handedOver, 1);
  EXPECT_EQ(pending(), SlotCommand(config::kSlotEditor));
  // %sj gives the error's line and %sc its file. The path has blanks in it and still arrives as a
  // single word.
  EXPECT_EQ(words(), (std::vector<std::string>{"sh", "+3", dir.file("my parts/second part.tex")}));
  EXPECT_EQ(front(), nullptr);

  // An E answer in a log whose messages name no file opens nothing.
  handedOver = 0;
  writeFile("main.log", "This is TeX\n**main\n! Emergency stop.\n<*> main\n? E\n");
  s.CurrentFile = dir.file("main.tex");
  s.ProgramSlots.at(config::kSlotTeXprg)->Logfile = "%PBp.log";
  // With no editor to start, the exit code is reported after all, as for any failed run.
  EXPECT_TRUE(finish(kTeX, 2));
  EXPECT_EQ(handedOver, 0);
}

TEST_F(RunCompletionTest, StartEditorOpensTheCurrentFileOrTheMainDocument) {
  config::Settings& s = config::settings();
  // Main document and current file differ, so the two letters cannot be mixed up unnoticed.
  s.MainFile = dir.file("book.tex");
  writeFile("book.tex", "book\n");
  // The second argument selects the internal editor. The result tells whether a program was
  // started, so opening a window gives false.
  EXPECT_FALSE(StartEditor(kCurrentFileLetter, true));
  ASSERT_NE(front(), nullptr);
  EXPECT_EQ(front()->editor->fileName, dir.file("main.tex"));
  EXPECT_FALSE(StartEditor(kMainFileLetter, true));
  EXPECT_EQ(front()->editor->fileName, dir.file("book.tex"));
  EXPECT_EQ(handedOver, 0);

  // Without a file there is nothing to open: no untitled window.
  s.MainFile = "";
  s.CurrentFile = "";
  // Kept to compare the window itself: a new untitled window in front would be another pointer.
  editor::EditWindow* before = front();
  EXPECT_FALSE(StartEditor(kMainFileLetter, true));
  EXPECT_FALSE(StartEditor(kCurrentFileLetter, true));
  EXPECT_EQ(front(), before);
  EXPECT_EQ(front()->editor->fileName, dir.file("book.tex"));
  s.MainFile = dir.file("book.tex");
  s.CurrentFile = dir.file("main.tex");

  // The editor program runs the way the caller runs program slots.
  std::vector<std::pair<int, int>> asked;
  // The caller's function gets the slot and its command number and does the running, so nothing
  // reaches the launcher and the function's own result is passed back.
  EXPECT_TRUE(StartEditor(kCurrentFileLetter, false, [&asked](int slot, int number) {
    asked.emplace_back(slot, number);
    return true;
  }));
  EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{config::kSlotEditor, SlotCommand(config::kSlotEditor)}}));
  EXPECT_EQ(placeholderContext().editorFileName.str(), "%e");
  EXPECT_EQ(handedOver, 0);

  s.ProgramSlots.set(config::kSlotEditor, Entry("Vi", 0, "%sc"));
  EXPECT_TRUE(StartEditor(kMainFileLetter, false));
  // For the main document the placeholder is switched from %e to %p. That is how the same %sc in
  // the entry names book.tex below, although CurrentFile is main.tex.
  EXPECT_EQ(placeholderContext().editorFileName.str(), "%p");
  EXPECT_EQ(pending(), SlotCommand(config::kSlotEditor));
  EXPECT_EQ(words(), (std::vector<std::string>{"sh", dir.file("book.tex")}));
}

TEST_F(RunCompletionTest, TheCommandRowsAnswerRunsTheLogAndTheMessages) {
  config::CommandTable table;
  AddLaunchCommands(table);
  struct Case {
    std::uint16_t command;
    bool answered;
  } cases[] = {
      {1035, true}, {1042, true}, {cmShellFinished, false}, {1044, true}, {1199, true},
      {1035 | kMetafontJobBit, true}, {cmShellFinished | kMetafontJobBit, true}, {1200, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    // A number is answered by its range, not by whether an entry exists: 1199 is accepted with a
    // single tool in the list, while 1200 is past the end. The finished-command alone is left to
    // others, but with the job bit it is answered here.
    EXPECT_EQ(table.dispatch(*app, c.command, 0), c.answered);
  }

  // The log of the document in a viewer, where the log dialog (F7) shows it.
  writeFile("main.log", "This is TeX\n**main\n");
  ASSERT_NE(editor::ViewFile(dir.file("main.log")), nullptr);
  ASSERT_NE(editor::FindFileViewer(dir.file("main.log")), nullptr);
  // Going to a message without one tells so.
  backend.pushKey(ui::kbEsc);
  ASSERT_TRUE(table.dispatch(*app, cmGotoMessage, 0));
  EXPECT_NE(shown().find("No more TeX messages"), std::string::npos) << shown();
}


TEST_F(RunCompletionTest, EveryTeXRunLeavesANoteOfWhatItsLogReports) {
  struct Case {
    const char* name;
    const char* log;  // nullptr: no log
    int number;
    int exitCode;
    std::string note;
    // Comes last with a default, so that only the row about an entry without a log has to give it.
    const char* logfile = "%PBp.log";  // the TeX entries' Logfile
  } cases[] = {
      {"a clean run", "This is pdfTeX\n(./main.tex)\n", kTeX, 0, "No errors or warnings"},
      {"warnings only, the big TeX",
       "LaTeX Warning: Reference `a' on page 1 undefined on input line 4.\n"
       "Overfull \\hbox (1.0pt too wide) in paragraph at lines 3--4\n"
       "Overfull \\hbox (2.0pt too wide) in paragraph at lines 5--6\n",
       kBigTeX, 1, "2 bad boxes, 1 undefined reference - Ctrl-Q E, Ctrl-Q W step through them"},
      {"no log: no note", nullptr, kTeX, 0, ""},
      {"an entry that names no log file: no note", "This is pdfTeX\n", kTeX, 0, "", ""},
      {"another program leaves the note as it was", nullptr, kMFjob, 0, "unchanged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    config::Settings& s = config::settings();
    s.ProgramSlots.set(config::kSlotTeXprg, Entry("pdfLaTeX", 0, "-c true", c.logfile));
    s.ProgramSlots.set(config::kSlotBigTeXprg, Entry("LuaLaTeX", 0, "-c true", c.logfile));
    // The log of the previous case must not be read by a case that has none.
    fs::remove(dir.file("main.log"));
    if (c.log) writeFile("main.log", c.log);
    // A known note beforehand separates a note that was cleared, expected as an empty text, from
    // one that was not touched, as after the METAFONT run.
    SetRunNote("unchanged");
    s.UseBigTeX = c.number == kBigTeX ? 1 : 0;
    finish(c.number, c.exitCode);
    // In the case with warnings the two Overfull lines add up to 2 bad boxes and the one undefined
    // reference is counted apart. The hint about the keys is there only when there is something to
    // step through.
    EXPECT_EQ(RunNote(), c.note);
  }
  // The note outlives the fixture, whose TearDown does not reset it, so it is cleared here for the
  // tests that follow.
  ClearRunNote();
}

}  // namespace
}  // namespace launch
