#include "launcher/launcher.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <termios.h>
#include <unistd.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <csignal>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "launcher/launcher_block.h"
#include "launcher/user_tail.h"
#include "platform/command_words.h"
#include "platform/environment.h"
#include "platform/execute_program.h"
#include "platform/terminal_modes.h"
#include "support/scratch_directory.h"
#include "support/test_files.h"

namespace launcher {
namespace {

namespace fs = std::filesystem;

// --- the user's arguments as the shell's tail

TEST(UserTailTest, SplittingTheTailGivesBackTheWords) {
  // The check is a round trip: the exact quoting is left open as long as splitting gives back the
  // same words. Empty words must survive it, words with both kinds of quotes too, and "$(rm -r ~)"
  // must remain plain text.
  const std::vector<std::vector<std::string>> cases = {
      {"sample.tex"},
      {"-E", "-Cmy.cfg", "book.tex", "chap1.tex"},
      {"my file.tex"},
      {"it's a 'test'.tex"},
      {"say \"hi\" now", "tab\there"},
      {"\"", "'", "\"'\""},
      {"", "a", ""},
      {"a;touch x.tex", "$(rm -r ~)"},
  };
  for (const auto& words : cases) {
    std::optional<std::string> tail = BuildUserTail(words);
    ASSERT_TRUE(tail.has_value());
    EXPECT_EQ(platform::SplitCommandWords(*tail), words) << *tail;
  }
}

TEST(UserTailTest, PlainWordsStayAsTheyAreAndLongTailsAreRefused) {
  EXPECT_EQ(BuildUserTail({"-N", "book.tex"}), "-N book.tex");
  const std::string longest(kMaxUserTailLength, 'x');
  EXPECT_EQ(BuildUserTail({longest}), longest);
  EXPECT_FALSE(BuildUserTail({longest + "x"}).has_value());
  // A document of the longest name the system takes, with a blank, fits.
  const std::string name = "/" + std::string(platform::kMaxPathLength - 2, 'n') + " ";
  EXPECT_EQ(platform::SplitCommandWords(BuildUserTail({"-Cx.cfg", name}).value_or("")),
            (std::vector<std::string>{"-Cx.cfg", name}));
  // Quotes count: a word one shorter than the tail with a blank needs one more.
  EXPECT_FALSE(BuildUserTail({std::string(kMaxUserTailLength / 2 - 1, 'x') + " " +
                              std::string(kMaxUserTailLength / 2 - 1, 'x')})
                   .has_value());
}

// --- the block's fields

TEST(LauncherMemoryTest, FieldsKeepTheirWidthsAndListsKeepEmptyWords) {
  std::vector<std::uint8_t> bytes(kLauncherMemorySize);
  LauncherMemory memory{std::span<std::uint8_t>(bytes)};
  memory.initialize();
  EXPECT_TRUE(memory.hasLayoutMark());

  // A string field that overflows still stores what fits: set() returns false, and the first 79
  // characters are kept. The list and directory fields further down behave differently.
  EXPECT_FALSE(memory.set(kLauncherProgram, std::string(100, 'p')));
  EXPECT_EQ(memory.get(kLauncherProgram), std::string(79, 'p'));
  // LauncherTail ends with a carriage return when there is room for it.
  memory.set(kLauncherTail, "-x");
  memory.terminate(kLauncherTail, '\r');
  // The first byte holds the length, 2 for "-x". The text fills offsets 1 and 2, and the carriage
  // return follows at 3 without being counted.
  EXPECT_EQ(bytes[kLauncherTail.offset], 2);
  EXPECT_EQ(bytes[kLauncherTail.offset + 3], '\r');
  // HomeDir is a string of 79 at the start of the LauncherBlock.
  memory.set(kHomeDir, "/h/");
  // Written as numbers on purpose of the check: a field moved within the block would still pass a
  // test that uses its own offset, but not this one.
  EXPECT_EQ(bytes[0x01D3], 3);
  EXPECT_EQ(bytes[0x01D4], '/');

  const std::vector<std::string> words = {"prog", "", "two words", ""};
  EXPECT_TRUE(memory.set(kProgramWords, words));
  EXPECT_EQ(memory.get(kProgramWords), words);
  // What does not fit is refused whole rather than cut.
  EXPECT_FALSE(memory.set(kProgramWords, {std::string(kProgramWords.kCapacity, 'w')}));
  EXPECT_TRUE(memory.get(kProgramWords).empty());
  EXPECT_FALSE(memory.set(kRunDirectory, std::string(5000, 'd')));
  EXPECT_EQ(memory.get(kRunDirectory), "");
}

TEST(LauncherMemoryTest, WholeCopiesHoldNamesOfTheLongestLength) {
  std::vector<std::uint8_t> bytes(kLauncherMemorySize);
  LauncherMemory memory{std::span<std::uint8_t>(bytes)};
  memory.initialize();
  const std::string directory = "/" + std::string(platform::kMaxPathLength - 2, 'd') + "/";
  struct Case {
    const char* name;
    LongTextField<platform::kMaxPathLength + 1> field;
  };
  for (const Case& c : {Case{"home directory", kWholeHomeDir}, Case{"desktop directory", kWholeTempDirPath}}) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(memory.set(c.field, directory));
    EXPECT_EQ(memory.get(c.field), directory);
  }
  const std::string tail(kMaxUserTailLength, 't');
  EXPECT_TRUE(memory.set(kWholeUserTail, tail));
  EXPECT_EQ(memory.get(kWholeUserTail), tail);
  // A program and a command line of the longest expansion both fit.
  const std::vector<std::string> words = {directory + "prog", std::string(16383, 'w')};
  EXPECT_TRUE(memory.set(kProgramWords, words));
  EXPECT_EQ(memory.get(kProgramWords), words);
}

TEST(LauncherMemoryTest, ADamagedListReadsOnlyWhatIsThere) {
  std::vector<std::uint8_t> bytes(kLauncherMemorySize);
  LauncherMemory memory{std::span<std::uint8_t>(bytes)};
  memory.set(kProgramWords, {"a", "b"});
  // The reader must stop at the end of the stored words, whatever the count says.
  bytes[kProgramWords.offset] = 0xFF;  // the count claims 255 words
  EXPECT_EQ(memory.get(kProgramWords), (std::vector<std::string>{"a", "b"}));
  // The byte at offset 7 ends "b". Without it that word has no known length and is dropped, while
  // "a" before it is still returned.
  bytes[kProgramWords.offset + 7] = 'x';  // the last word loses its end
  EXPECT_EQ(memory.get(kProgramWords), (std::vector<std::string>{"a"}));
  // HomeDir starts at 0x01D3, far beyond these 16 bytes; reading it must give an empty string and
  // not touch memory outside the span.
  LauncherMemory tooSmall{std::span<std::uint8_t>(bytes.data(), 16)};
  EXPECT_FALSE(tooSmall.usable());
  EXPECT_EQ(tooSmall.get(kHomeDir), "");
}

// --- the run loop, with a stand-in shell

std::string StandInPath() { return std::string(QB_BINARY_DIR) + "/bin/launcher_test_shell"; }

class LauncherLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(root_ / "data");
    test_support::WriteFile((root_ / "data" / "QUILLBOX.CFG").string(), "[Quillbox V2.7]\n");
    fs::create_directories(root_ / "work");
    variables_["QUILLBOX_HOME"] = (root_ / "home" / "quillbox").string();
    variables_["QUILLBOX_DATA"] = (root_ / "data").string();
    variables_["QB_TEST_LOG"] = log().string();
  }

  fs::path log() const { return root_ / "log"; }
  // A log that was not written reads as no lines, which is how a test sees that no shell was
  // started.
  std::vector<std::string> logLines() const {
    std::vector<std::string> lines;
    std::ifstream in(log());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  std::vector<std::string> environment() const {
    std::vector<std::string> entries;
    for (const std::string& entry : platform::CurrentEnvironment())
      if (entry.rfind("QB_TEST_", 0) != 0 && entry.rfind("QUILLBOX_", 0) != 0) entries.push_back(entry);
    for (const auto& [name, value] : variables_) entries.push_back(name + "=" + value);
    return entries;
  }

  // Runs the stand-in as the user would start quillbox.
  int runQuillbox(const std::vector<std::string>& arguments) {
    platform::ProgramRequest request;
    request.arguments = {StandInPath()};
    request.arguments.insert(request.arguments.end(), arguments.begin(), arguments.end());
    request.environment = environment();
    platform::ProgramResult result = platform::ExecuteProgram(request);
    EXPECT_TRUE(result.started) << result.error;
    return result.exitCode;
  }

  // Starts the stand-in without arguments in the test's environment; its
  // process id, or -1.
  pid_t spawnStandIn(const posix_spawn_file_actions_t* actions, const posix_spawnattr_t* attributes) {
    std::string program = StandInPath();
    std::vector<std::string> entries = environment();
    std::vector<char*> argv = {program.data(), nullptr};
    std::vector<char*> envp;
    for (std::string& entry : entries) envp.push_back(entry.data());
    envp.push_back(nullptr);
    pid_t child = 0;
    int failed = posix_spawn(&child, program.c_str(), actions, attributes, argv.data(), envp.data());
    EXPECT_EQ(failed, 0);
    return failed == 0 ? child : -1;
  }

  // Runs the stand-in in a process group of its own, as an interactive
  // shell starts a command; returns its exit code or 128 + signal.
  int runQuillboxAsJob() {
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t child = spawnStandIn(nullptr, &attributes);
    posix_spawnattr_destroy(&attributes);
    if (child < 0) return -1;
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
  }

  // What a run of the stand-in on a terminal of its own left: its exit
  // code, what it wrote there, and whether the terminal is in line mode
  // with echo afterwards.
  struct TerminalRun {
    int exitCode = -1;
    std::string output;
    bool cooked = false;
  };
  TerminalRun runQuillboxOnATerminal() {
    TerminalRun run;
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    EXPECT_GE(master, 0);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return run;
    const std::string slaveName = ptsname(master);
    int slave = open(slaveName.c_str(), O_RDWR | O_NOCTTY);
    EXPECT_GE(slave, 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (int fd : {0, 1, 2}) posix_spawn_file_actions_adddup2(&actions, slave, fd);
    pid_t child = spawnStandIn(&actions, nullptr);
    posix_spawn_file_actions_destroy(&actions);
    if (child >= 0) {
      // The terminal's buffer is read while the child runs, so that it never blocks on a full one.
      fcntl(master, F_SETFL, O_NONBLOCK);
      int status = 0;
      for (;;) {
        char buffer[4096];
        for (ssize_t n; (n = read(master, buffer, sizeof buffer)) > 0;) run.output.append(buffer, static_cast<std::size_t>(n));
        pid_t ended = waitpid(child, &status, WNOHANG);
        if (ended == child) break;
        usleep(10000);
      }
      char buffer[4096];
      for (ssize_t n; (n = read(master, buffer, sizeof buffer)) > 0;) run.output.append(buffer, static_cast<std::size_t>(n));
      run.exitCode = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
      termios modes{};
      run.cooked = tcgetattr(slave, &modes) == 0 && (modes.c_lflag & ICANON) && (modes.c_lflag & ECHO);
    }
    close(slave);
    close(master);
    return run;
  }

  test_support::ScratchDirectory scratch_{"qb-launcher"};
  fs::path root_ = scratch_.path();
  std::map<std::string, std::string> variables_;
};

TEST_F(LauncherLoopTest, FirstStartHandsOverTheArgumentsAndSeedsTheConfiguration) {
  variables_["QB_TEST_EXIT"] = "2";
  EXPECT_EQ(runQuillbox({"-E", "my file.tex", "it's.tex"}), 2);

  std::vector<std::string> lines = logLines();
  ASSERT_EQ(lines.size(), 1u);
  std::string home = (root_ / "home" / "quillbox").string() + "/";
  // The configuration made now: the user's first start of all.
  EXPECT_EQ(lines[0], "first -E \"my file.tex\" \"it's.tex\"|" + (root_ / "data").string() + "|" + home + "|1");
  fs::path copied = root_ / "home" / "quillbox" / "QUILLBOX.CFG";
  EXPECT_EQ(test_support::ReadFile(copied.string()), "[Quillbox V2.7]\n");
  EXPECT_EQ(fs::status(copied).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(fs::status(copied.parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);

  // The user's own configuration is never replaced.
  test_support::WriteFile(copied.string(), "mine\n", 0600);
  EXPECT_EQ(runQuillbox({}), 2);
  EXPECT_EQ(test_support::ReadFile(copied.string()), "mine\n");
  lines = logLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], "first |" + (root_ / "data").string() + "|" + home + "|0") << "not the first start of all";
}

TEST_F(LauncherLoopTest, RunsThePreparedProgramAndRestartsTheShellWithItsExitCode) {
  fs::path work = root_ / "work";
  // Bars separate the words of a run and the entries of its environment. HOME is missing from the
  // block, so "${HOME-none}" must print "none".
  variables_["QB_TEST_RUN1"] = "/bin/sh|-c|echo \"$A $B ${HOME-none}\" > out; pwd >> out; exit 7";
  variables_["QB_TEST_ENV1"] = "A=1|B=2";
  variables_["QB_TEST_DIR1"] = work.string();
  // This run has no environment block. "${QUILLBOX_BLOCK_FD-closed}" prints "closed" only if that
  // variable is unset.
  variables_["QB_TEST_RUN2"] = "/bin/sh|-c|echo \"$QUILLBOX_DATA ${QUILLBOX_BLOCK_FD-closed}\" > own";
  variables_["QB_TEST_DIR2"] = work.string();
  variables_["QB_TEST_EXIT"] = "0";
  EXPECT_EQ(runQuillbox({"book.tex"}), 0);

  std::vector<std::string> lines = logLines();
  // Two runs give three shell starts: the first, and one restart after each run.
  ASSERT_EQ(lines.size(), 3u);
  // The exit code of the first run arrives here; the error text after the bar is empty because the
  // program did start.
  EXPECT_EQ(lines[1], "restart 7|");
  EXPECT_EQ(lines[2], "restart 0|");
  // The environment block is the whole environment of the run.
  EXPECT_EQ(test_support::ReadFile((work / "out").string()), "1 2 none\n" + work.string() + "\n");
  // Without a block the program gets the launcher's environment, which
  // names the data directory but not the shell's block.
  EXPECT_EQ(test_support::ReadFile((work / "own").string()), (root_ / "data").string() + " closed\n");
}

TEST_F(LauncherLoopTest, ASignalOrAMissingProgramGivesADefinedExitCode) {
  // The program kills itself with SIGTERM, so the shell is told 128 + 15 = 143.
  variables_["QB_TEST_RUN1"] = "/bin/sh|-c|kill -TERM $$";
  variables_["QB_TEST_RUN2"] = (root_ / "no-such-program").string();
  variables_["QB_TEST_RUN3"] = "";
  EXPECT_EQ(runQuillbox({}), 0);

  std::vector<std::string> lines = logLines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1], "restart 143|");
  // A program that cannot be started is reported as 127, as shells do. Comparing the beginning
  // leaves the system's own wording of the reason open.
  EXPECT_EQ(lines[2].rfind("restart 127|cannot start " + (root_ / "no-such-program").string(), 0), 0u)
      << lines[2];
  // A run of one empty word names no program; the error says so.
  EXPECT_EQ(lines[3].rfind("restart 127|", 0), 0u) << lines[3];
  EXPECT_GT(lines[3].size(), std::string("restart 127|").size());
}

// A launcher told to end waits for the running program instead of leaving
// it behind, passes the signal on when it leads its process group, and
// starts no shell afterwards.
TEST_F(LauncherLoopTest, TerminationWaitsForTheRunAndEndsTheLoop) {
  fs::path work = root_ / "work";
  // $PPID is the launcher. It is signalled while the program still has work to do, so the file
  // "after" can exist on return only if the launcher waited.
  variables_["QB_TEST_RUN1"] = "/bin/sh|-c|kill -TERM $PPID; sleep 0.2; echo done > after";
  variables_["QB_TEST_DIR1"] = work.string();
  EXPECT_EQ(runQuillbox({}), 128 + SIGTERM);
  EXPECT_EQ(test_support::ReadFile((work / "after").string()), "done\n");
  EXPECT_EQ(logLines().size(), 1u);

  // The log grows with each start; removing it lets the second part count from zero.
  fs::remove(log());
  // The trap writes its file when the signal is passed on. A shell runs a trap after its current
  // command ends, hence many short sleeps instead of a long one. If the signal does not arrive,
  // the loop ends by itself after about 2.5 seconds with 9 and no file.
  variables_["QB_TEST_RUN1"] =
      "/bin/sh|-c|trap 'echo caught > signalled; exit 5' HUP; kill -HUP $PPID; "
      "i=0; while [ $i -lt 50 ]; do sleep 0.05; i=$((i + 1)); done; exit 9";
  // The launcher reports its own signal, 129, and not the 5 with which the program ended.
  EXPECT_EQ(runQuillboxAsJob(), 128 + SIGHUP);
  EXPECT_EQ(test_support::ReadFile((work / "signalled").string()), "caught\n");
  EXPECT_EQ(logLines().size(), 1u);
}

TEST_F(LauncherLoopTest, LongNamesReachTheShellWhole) {
  // A configuration directory and a document far longer than the short
  // fields of the block.
  const fs::path home = root_ / std::string(200, 'h') / std::string(200, 'i');
  variables_["QUILLBOX_HOME"] = home.string();
  variables_["QB_TEST_EXIT"] = "2";
  const std::string document = "/" + std::string(250, 'd') + "/" + std::string(250, 'e') + " f.tex";
  EXPECT_EQ(runQuillbox({document}), 2);
  std::vector<std::string> lines = logLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "first \"" + document + "\"|" + (root_ / "data").string() + "|" + home.string() + "/|1");
}

// A shell that dies (killed, or aborted) leaves the terminal raw and on its
// alternate screen: the launcher gives the user the terminal back, with
// one line saying what happened, and ends with 128 + the signal.
TEST_F(LauncherLoopTest, AShellEndedByASignalGetsTheTerminalBackAndALine) {
  struct Case {
    const char* name;
    int signal;
  } cases[] = {{"killed", SIGKILL}, {"aborted", SIGABRT}, {"segmentation fault", SIGSEGV}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(log());
    variables_["QB_TEST_SIGNAL"] = std::to_string(c.signal);
    TerminalRun run = runQuillboxOnATerminal();
    EXPECT_EQ(run.exitCode, 128 + c.signal);
    EXPECT_TRUE(run.cooked) << "line editing and echo are back";
    const std::size_t alternate = run.output.find("\x1b[?1049h");
    ASSERT_NE(alternate, std::string::npos) << run.output;
    EXPECT_NE(run.output.find(platform::TerminalModes::kScreenReset, alternate), std::string::npos) << run.output;
    const std::string line =
        "quillbox: the shell was ended by signal " + std::to_string(c.signal) + " (" + strsignal(c.signal) + ")";
    EXPECT_NE(run.output.find(line), std::string::npos) << run.output;
    EXPECT_EQ(logLines().size(), 1u) << "no shell is started again";
  }
}

TEST_F(LauncherLoopTest, RefusesArgumentsLongerThanTheTail) {
  EXPECT_EQ(runQuillbox({std::string(kMaxUserTailLength + 1, 'x')}), kUsageExitCode);
  EXPECT_TRUE(logLines().empty());
}

TEST(LauncherOptionsTest, HelpAndVersionAreAnsweredOnStandardOutput) {
  struct Case {
    const char* option;
    const char* expected;
  };
  for (const Case& c : {Case{"--help", "Usage: quillbox [OPTION]... [FILE [FILE]]\n"},
                        Case{"--version", "quillbox "}}) {
    // The option stands after a file name and must still be found there.
    std::string command = StandInPath() + " book.tex " + c.option;
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[256];
    while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    int status = pclose(pipe);
    // pclose gives a wait status; 0 means a normal end with exit code 0.
    EXPECT_EQ(status, 0) << c.option;
    // Compares the beginning of the output, so the version number and the rest of the help text
    // may change.
    EXPECT_EQ(output.rfind(c.expected, 0), 0u) << output;
  }
}

}  // namespace
}  // namespace launcher
