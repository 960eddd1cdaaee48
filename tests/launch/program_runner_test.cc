/*
 * Feeds RunProgram hand-built program entries and checks what it leaves in the launcher's memory:
 * the words to run, the directories, the environment and the shortened copies of program and tail.
 * The fixture supplies the settings, the placeholder callbacks and the hooks, and its fields steer
 * and count them, so a test changes a field, calls run() and looks at the memory. Where it matters
 * which arguments a program receives, executePrepared() then runs the stored words. The last test
 * stands apart and shows the user screen on a headless backend.
 */
#include "launch/program_runner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "launch/user_screen.h"
#include "launcher/launcher_block.h"
#include "platform/command_interpreter.h"
#include "platform/execute_program.h"
#include "support/environment_guard.h"
#include "support/scratch_directory.h"
#include "support/test_files.h"
#include "ui/application.h"
#include "ui/headless_backend.h"

namespace launch {
namespace {

namespace fs = std::filesystem;
using config::ProgramEntry;

// A document directory with a program that writes its arguments, one per
// line between < and >, into the file named by $QB_ARGS_OUT.
class ProgramRunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Without arguments the loop prints nothing, but the redirection still empties the file, so no
    // output of an earlier run remains.
    writeProgram("args", "for a; do printf '<%s>\\n' \"$a\"; done > \"$QB_ARGS_OUT\"\n");
    // The flag lives outside the fixture and would carry over from an earlier test.
    ClearQueryCancelled();

    settings_.MainFile = (dir_ / "sample.tex").string();
    settings_.CurrentFile = settings_.MainFile;
    placeholders_.settings = &settings_;
    // Reads the map and not the process environment, so a placeholder finds just the names a test
    // has set.
    placeholders_.lookupEnvironment = [this](std::string_view name) -> std::optional<std::string> {
      auto found = environment_.find(std::string(name));
      if (found == environment_.end()) return std::nullopt;
      return found->second;
    };
    // Reads answer_ at the time of the call, so a test may change it between runs. nullopt is a
    // cancelled query, while an empty string is an answer.
    placeholders_.askQuery = [this](std::string_view) { return answer_; };

    // The vector gets its full size before the span over it is made; growing it later could leave
    // context_.memory pointing at freed storage.
    bytes_.assign(launcher::kLauncherMemorySize, 0);
    context_.memory = launcher::LauncherMemory(std::span<std::uint8_t>(bytes_));
    context_.memory->initialize();
    context_.placeholders = &placeholders_;
    context_.hooks.mayCloseWindows = [this] {
      ++closeQuestions_;
      return mayClose_;
    };
    context_.hooks.endForLauncher = [this] { ++endsForLauncher_; };
    context_.hooks.showError = [this](int text, const std::string& argument) {
      errors_.push_back(std::to_string(text) + ":" + argument);
    };
  }
  void writeProgram(const std::string& name, const std::string& body) {
    test_support::WriteFile((dir_ / name).string(), "#!/bin/sh\n" + body, 0700);
  }

  ProgramEntry entry(const std::string& program, const std::string& cmdLine, std::uint16_t flags = 0) {
    ProgramEntry e;
    e.Name = "Test";
    e.Program = program;
    e.CmdLine = cmdLine;
    e.Flags = flags;
    return e;
  }

  RunOutcome run(const ProgramEntry& e, int number = 1037) { return RunProgram(&e, number, context_); }

  launcher::LauncherMemory& memory() { return *context_.memory; }
  std::vector<std::string> words() { return memory().get(launcher::kProgramWords); }

  // Runs the prepared words as the launcher does, and returns what the
  // argument-writing program received.
  std::string executePrepared() {
    // The request names no environment, so args relies on QB_ARGS_OUT as argsOut_ set it in this
    // process. The words are executed as they stand, without another shell in between.
    platform::ProgramRequest request;
    request.arguments = words();
    request.workingDirectory = memory().get(launcher::kRunDirectory);
    platform::ProgramResult result = platform::ExecuteProgram(request);
    EXPECT_TRUE(result.started) << result.error;
    EXPECT_EQ(result.exitCode, 0);
    return test_support::ReadFile((dir_ / "args.out").string());
  }

  // The order of the members matters: dir_ is built from scratch_ and argsOut_ from dir_, and
  // bytes_ stands before context_ so that the buffer outlives the span over it.
  test_support::ScratchDirectory scratch_{"qb-runner"};
  fs::path dir_ = scratch_.path();
  test_support::EnvironmentGuard argsOut_{"QB_ARGS_OUT", (dir_ / "args.out").c_str()};
  test_support::EnvironmentGuard noInterpreter_{"COMSPEC", nullptr};
  config::Settings settings_;
  PlaceholderContext placeholders_;
  std::map<std::string, std::string> environment_;
  std::optional<std::string> answer_ = "";
  std::vector<std::uint8_t> bytes_;
  RunContext context_;
  bool mayClose_ = true;
  int closeQuestions_ = 0;
  int endsForLauncher_ = 0;
  std::vector<std::string> errors_;
};

TEST_F(ProgramRunnerTest, BatchFilesAndFlaggedEntriesGoThroughTheInterpreter) {
  writeProgram("make.bat", "exit 0\n");
  writeProgram("MAKE.BAT", "exit 0\n");
  std::string sh = platform::GetCommandInterpreter().program;
  std::string args = (dir_ / "args").string();
  struct Case {
    std::string program;
    std::uint16_t flags;
    std::vector<std::string> words;
    std::string shownProgram;
    std::string shownTail;
  };
  // Through the interpreter the path is not part of the command text: the text says "${1}", the
  // word "sh" becomes $0 and the path $1, so the shell never parses the path. The shown tail has
  // the path written out instead. Flag 2 asks for the interpreter and 8 for the daemon; 10 is
  // both, and 8 wins.
  const Case cases[] = {
      {(dir_ / "make.bat").string(), 0, {sh, "-c", "\"${1}\" -x", "sh", (dir_ / "make.bat").string()}, sh,
       "-c " + (dir_ / "make.bat").string() + " -x"},
      {(dir_ / "MAKE.BAT").string(), 0, {sh, "-c", "\"${1}\" -x", "sh", (dir_ / "MAKE.BAT").string()}, sh,
       "-c " + (dir_ / "MAKE.BAT").string() + " -x"},
      {args, 2, {sh, "-c", "\"${1}\" -x", "sh", args}, sh, "-c " + args + " -x"},
      {args, 0, {args, "-x"}, args, "-x"},
      // Entries for the daemon are never wrapped and get no carriage return.
      {args, 10, {args, "-x"}, args, "-x"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run(entry(c.program, "-x", c.flags)), RunOutcome::kHandedToLauncher) << c.program;
    EXPECT_EQ(words(), c.words) << c.program;
    EXPECT_EQ(memory().get(launcher::kLauncherProgram), c.shownProgram);
    EXPECT_EQ(memory().get(launcher::kLauncherTail), c.shownTail);
    // A length byte precedes the text, so the byte after it is at offset + 1 + length: for "-x"
    // that is offset + 3.
    char afterTail = static_cast<char>(bytes_[launcher::kLauncherTail.offset + 1 + c.shownTail.size()]);
    EXPECT_EQ(afterTail, (c.flags & 8) ? '\0' : '\r') << c.program;
  }
  // Without a program the interpreter runs the command line alone.
  EXPECT_EQ(run(entry("", "exec \"${SHELL:-/bin/sh}\"", 2)), RunOutcome::kHandedToLauncher);
  // Without a program there is no $1, and the command line follows an empty program name, hence
  // the blank in front. ${SHELL:-/bin/sh} comes from the entry itself and not from a placeholder,
  // so it stays syntax for the interpreter.
  EXPECT_EQ(words(), (std::vector<std::string>{sh, "-c", " exec \"${SHELL:-/bin/sh}\"", "sh"}));
}

TEST_F(ProgramRunnerTest, ShortCopiesAreCutButTheRunKeepsEveryWord) {
  // The file name alone has 74 characters, so two full paths make the tail longer than the 126
  // that fit. Behind the length byte and 126 characters the carriage return lands at offset 127.
  settings_.MainFile = (dir_ / (std::string(70, 'm') + ".tex")).string();
  std::string main = settings_.MainFile.str();
  ASSERT_EQ(run(entry((dir_ / "args").string(), "-a %p -b %p")), RunOutcome::kHandedToLauncher);
  EXPECT_EQ(words(), (std::vector<std::string>{(dir_ / "args").string(), "-a", main, "-b", main}));
  std::string shown = memory().get(launcher::kLauncherTail);
  EXPECT_EQ(shown, ("-a " + main + " -b " + main).substr(0, 126));
  EXPECT_EQ(bytes_[launcher::kLauncherTail.offset + 127], '\r');

  // A command line cut at the expansion limit is not run at all.
  std::string many;
  while (many.size() * main.size() / 3 <= launch::kMaxExpansionLength) many += "%p ";
  // Each "%p " has three characters, so many.size() / 3 is the number of paths, and the loop has
  // added them until they alone exceed the limit.
  ASSERT_EQ(run(entry((dir_ / "args").string(), many)), RunOutcome::kRefused);
  EXPECT_TRUE(words().empty());
  EXPECT_EQ(errors_, (std::vector<std::string>{"24:Test"}));
  // Still 1 from the first run: a refused run does not end the application, and it has cleared the
  // words that run left.
  EXPECT_EQ(endsForLauncher_, 1);
}

TEST_F(ProgramRunnerTest, TheWorkingDirectoryIsTheExpandedWorkDirOrTheCurrentOne) {
  std::string current = fs::current_path().string();
  struct Case {
    std::string workDir;
    std::string expected;
  };
  const Case cases[] = {
      {"%Pp", dir_.string() + "/"},
      {"/", "/"},
      {"", current},
      {(dir_ / "missing").string(), current},  // errors of the change are ignored
  };
  for (const Case& c : cases) {
    ProgramEntry e = entry((dir_ / "args").string(), "");
    e.WorkDir = c.workDir;
    ASSERT_EQ(run(e), RunOutcome::kHandedToLauncher) << c.workDir;
    EXPECT_EQ(memory().get(launcher::kRunDirectory), c.expected) << c.workDir;
    // The same in each round, so a change to another directory for one run does not show up as the
    // place to return to in the next. The saved copy below holds at most 125 characters.
    EXPECT_EQ(memory().get(launcher::kRestoreDirectory), current);
    EXPECT_EQ(memory().get(launcher::kSavedDirectory), current.substr(0, 125));
  }
}

TEST_F(ProgramRunnerTest, TheEnvironmentEntryBecomesTheWholeEnvironment) {
  environment_["HOME"] = "/home/ann";
  environment_["LONG"] = std::string(launch::kMaxExpansionLength + 1, 'x');
  struct Case {
    std::string name;  // the entry's Environment
    std::string text;  // the EnvironmentEntry's Text
    bool given;
    std::vector<std::string> block;
  };
  // UNSET is not in the map, so the second text gives the lines "A=1", nothing and
  // "HOME=/home/ann", and two of the three reach the block.
  const Case cases[] = {
      {"tex", "A=1\r\nB=2", true, {"A=1", "B=2"}},
      // A line that expands to nothing is left out.
      {"tex", "A=1\r\n#UNSET!\r\nHOME=#HOME!", true, {"A=1", "HOME=/home/ann"}},
      // No entry of that name, or no name: the launcher's own environment.
      {"other", "A=1", false, {}},
      {"", "A=1", false, {}},
  };
  for (const Case& c : cases) {
    settings_.EnvironmentList.clear();
    auto environment = std::make_unique<config::EnvironmentEntry>();
    environment->Name = "tex";
    environment->Text = c.text;
    settings_.EnvironmentList.append(std::move(environment));
    ProgramEntry e = entry((dir_ / "args").string(), "");
    e.Environment = c.name;
    ASSERT_EQ(run(e), RunOutcome::kHandedToLauncher) << c.text;
    // The segment tells a given environment from the launcher's own; an empty block alone would
    // not say which of the two is meant.
    EXPECT_EQ(memory().get(launcher::kEnvSegment) != 0, c.given) << c.text;
    EXPECT_EQ(memory().get(launcher::kRunEnvironment), c.block) << c.text;
  }
  // A value longer than an expansion may be would be cut: not run.
  settings_.EnvironmentList.at(0)->Text = "LONG=#LONG!";
  ProgramEntry e = entry((dir_ / "args").string(), "");
  e.Environment = "tex";
  EXPECT_EQ(run(e), RunOutcome::kRefused);
  EXPECT_EQ(errors_, (std::vector<std::string>{"24:Test"}));
}

TEST_F(ProgramRunnerTest, StopsWithoutRunningWhenAQueryIsCancelledOrAWindowStaysOpen) {
  answer_ = std::nullopt;
  // The query is asked while the command line is expanded, before the windows are asked to close,
  // so closeQuestions_ stays 0. The command number is stored all the same.
  EXPECT_EQ(run(entry((dir_ / "args").string(), "%q/Pages:/"), 1044), RunOutcome::kQueryCancelled);
  EXPECT_TRUE(words().empty());
  EXPECT_EQ(memory().get(launcher::kPendingCommand), 1044);
  EXPECT_EQ(closeQuestions_, 0);

  // The next run starts with the query flag cleared.
  answer_ = "3";
  mayClose_ = false;
  // Here the expansion succeeds and the windows refuse. The words are cleared again and the
  // application goes on; like a cancelled query, this is not reported as an error.
  EXPECT_EQ(run(entry((dir_ / "args").string(), "%q/Pages:/")), RunOutcome::kWindowsStayOpen);
  EXPECT_EQ(closeQuestions_, 1);
  EXPECT_TRUE(words().empty());
  EXPECT_EQ(endsForLauncher_, 0);
  EXPECT_TRUE(errors_.empty());
}

TEST_F(ProgramRunnerTest, AMissingProgramIsReportedInsteadOfRun) {
  struct Case {
    std::string program;
    std::uint16_t flags;
    std::string error;
  };
  // Text 30 comes with the program that was not found. Text 24 comes with the entry's name, here
  // because it has neither a program nor the interpreter flag.
  const Case cases[] = {
      {"no-such-program-qb", 0, "30:no-such-program-qb"},
      {(dir_ / "missing.bat").string(), 0, "30:" + (dir_ / "missing.bat").string()},
      {"", 0, "24:Test"},
  };
  for (const Case& c : cases) {
    errors_.clear();
    EXPECT_EQ(run(entry(c.program, "%p", c.flags)), RunOutcome::kRefused) << c.program;
    EXPECT_EQ(errors_, std::vector<std::string>{c.error});
    EXPECT_TRUE(words().empty());
  }
  // The program is looked for before the windows are asked to close, so a missing one costs the
  // user no open window.
  EXPECT_EQ(closeQuestions_, 0);
  EXPECT_EQ(endsForLauncher_, 0);
  EXPECT_EQ(RunProgram(nullptr, 1036, context_), RunOutcome::kNoEntry);
}

TEST_F(ProgramRunnerTest, EntriesForTheDaemonGoToThePipeClientFirst) {
  bool delivered = true;
  int handedOver = 0;
  context_.hooks.handOverToDaemon = [&](const ProgramEntry&, int number, const DaemonCommand&) {
    ++handedOver;
    EXPECT_EQ(number, 1100);
    EXPECT_EQ(memory().get(launcher::kProgramWords).size(), 2u);  // prepared before the hand-over
    return delivered;
  };
  EXPECT_EQ(run(entry((dir_ / "args").string(), "-x", 8), 1100), RunOutcome::kDeliveredToDaemon);
  // After delivery the words are cleared, so the launcher has nothing left to run a second time.
  EXPECT_TRUE(words().empty());
  EXPECT_EQ(endsForLauncher_, 0);
  delivered = false;
  // When the hook returns false, the same entry goes to the launcher instead.
  EXPECT_EQ(run(entry((dir_ / "args").string(), "-x", 8), 1100), RunOutcome::kHandedToLauncher);
  EXPECT_EQ(endsForLauncher_, 1);
  EXPECT_EQ(run(entry((dir_ / "args").string(), "-x", 0), 1100), RunOutcome::kHandedToLauncher);
  // Two calls for the two runs with flag 8; the run without it does not ask the hook.
  EXPECT_EQ(handedOver, 2);
}

// No name a placeholder inserts can change what runs: it reaches the
// program as it is, one argument, through the interpreter too.
TEST_F(ProgramRunnerTest, InsertedNamesReachTheProgramUnchangedAndExecuteNothing) {
  struct Case {
    std::string document;
    std::string cmdLine;
    std::uint16_t flags;
    std::string received;
  };
  // In the second case && comes from the entry and stays syntax, so echo runs after args, while
  // the semicolon inside the document's name separates nothing and args receives the name as one
  // argument.
  const Case cases[] = {
      {"a;touch x.tex", "%Np", 2, "<a;touch x.tex>\n"},
      {"a;touch x.tex", "\"%Np\" && echo", 2, "<a;touch x.tex>\n"},
      {"a;touch x.tex", "%Np", 0, "<a;touch x.tex>\n"},
      {"it's a 'test'.tex", "%Np", 0, "<it's a 'test'.tex>\n"},
      {"it's a 'test'.tex", "%Np", 2, "<it's a 'test'.tex>\n"},
      {"it's a 'test'.tex", "-o '%Bp.pdf'", 2, "<-o>\n<it's a 'test'.pdf>\n"},
      {"$(touch x.tex) `touch x.tex`.tex", "%Np", 2, "<$(touch x.tex) `touch x.tex`.tex>\n"},
      {"my book.tex", "-x \"two words\" %Np", 0, "<-x>\n<two words>\n<my book.tex>\n"},
  };
  for (const Case& c : cases) {
    settings_.MainFile = (dir_ / c.document).string();
    ASSERT_EQ(run(entry((dir_ / "args").string(), c.cmdLine, c.flags)), RunOutcome::kHandedToLauncher)
        << c.document;
    EXPECT_EQ(executePrepared(), c.received) << c.document << " with " << c.cmdLine;
    EXPECT_FALSE(fs::exists(dir_ / "x.tex")) << c.document << " with " << c.cmdLine;
  }
}

// What the user types for a run (a query answer, a print option) is split
// into words, the same words with and without the interpreter, and never
// read as the interpreter's syntax.
TEST_F(ProgramRunnerTest, TypedAnswersAndPrintOptionsAreWordsNeverSyntax) {
  struct Case {
    const char* label;
    std::string answer;
    std::string printOption;  // the free text of the print options
    std::string cmdLine;
    std::string received;
  };
  // An answer is split at its blanks and its ends join the text around it: "$(touch x.tex)" behind
  // -p gives "-p$(touch" and "x.tex)". Blanks at the ends of " a " cut it off from -x and -y.
  // Inside quotes of the command line the answer is not split.
  const Case cases[] = {
      {"a command after a semicolon", "1; touch x.tex", "", "%q/Pages/", "<1;>\n<touch>\n<x.tex>\n"},
      {"a substitution", "$(touch x.tex)", "", "-p%q/Pages/", "<-p$(touch>\n<x.tex)>\n"},
      {"quotes group a word", "\"two words\" b", "", "%q/Pages/ c", "<two words>\n<b>\n<c>\n"},
      {"inside the template's quotes", "a; touch x.tex", "", "\"%q/P/\"", "<a; touch x.tex>\n"},
      {"blanks around the answer", " a ", "", "-x%q/P/-y", "<-x>\n<a>\n<-y>\n"},
      {"backquotes in a print option", "", "`touch x.tex`", "-o%so", "<-o`touch>\n<x.tex`>\n"},
  };
  for (const Case& c : cases) {
    // One expected string serves both values, which is how the test shows that the interpreter
    // changes nothing in the words.
    for (std::uint16_t flags : {0, 2}) {
      SCOPED_TRACE(std::string(c.label) + (flags ? " (interpreter)" : ""));
      answer_ = c.answer;
      settings_.PrintOptions.FreeText = c.printOption;
      ASSERT_EQ(run(entry((dir_ / "args").string(), c.cmdLine, flags)), RunOutcome::kHandedToLauncher);
      EXPECT_EQ(executePrepared(), c.received);
      EXPECT_FALSE(fs::exists(dir_ / "x.tex"));
      fs::remove(dir_ / "x.tex");
    }
  }
}

// Sets up the screen on construction, so that redraw() can follow at once.
class UserScreenApp : public ui::Application {
 public:
  explicit UserScreenApp(ui::Backend& backend) : ui::Application(backend) { initScreen(); }
};

TEST(UserScreenTest, ShowsTheUserScreenAndThenTheWholeApplication) {
  ui::HeadlessBackend backend{80, 25};
  UserScreenApp app(backend);
  app.redraw();
  // Counted after the first redraw, so the further flush expected below has to come from
  // ShowUserScreen().
  int flushes = backend.flushCount();
  ShowUserScreen(app);
  EXPECT_EQ(backend.userScreenCount(), 1);
  EXPECT_EQ(backend.userScreenPrompt(), "") << "Alt-F5 adds nothing to what programs printed";
  EXPECT_GE(backend.invalidateCount(), 1);
  EXPECT_GT(backend.flushCount(), flushes);
}

}  // namespace
}  // namespace launch
