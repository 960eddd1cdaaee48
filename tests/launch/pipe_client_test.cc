// The pipe client against a real vantord, started by each test, and
// against a stand-in that answers what a daemon should not.
#include "launch/pipe_client.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <span>
#include <thread>
#include <utility>
#include <vector>

#include "launch/program_runner.h"
#include "launcher/launcher_block.h"
#include "pipe/frame.h"
#include "platform/local_socket.h"
#include "support/test_files.h"
#include "ui/application.h"
#include "ui/headless_backend.h"
#include "ui/keys.h"
#include "vantord/daemon_fixture.h"

namespace launch {
namespace {

namespace fs = std::filesystem;
using config::ProgramEntry;

constexpr std::uint16_t kDaemonFlag = 8;
constexpr std::uint16_t kInterpreterFlag = 2;
constexpr int kToolCommand = 1100;

// Counts the lines of text that hold what.
int CountOf(const std::string& text, const std::string& what) {
  int count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

// A shell's side of the daemon: settings whose pipe is the test daemon's
// socket, the launcher's memory, and the runner handing daemon runs to a
// pipe client of its own.
class PipeClientTest : public vantord_test::DaemonTest {
 protected:
  void SetUp() override {
    settings_.MainFile = dir_.file("book.tex");
    settings_.OS2Pipe = socketPath_;
    placeholders_.settings = &settings_;
    bytes_.assign(launcher::kLauncherMemorySize, 0);
    context_.memory = launcher::LauncherMemory(std::span<std::uint8_t>(bytes_));
    context_.memory->initialize();
    context_.placeholders = &placeholders_;
    context_.hooks.endForLauncher = [this] { ++launcherRuns_; };
    context_.hooks.handOverToDaemon = [this](const ProgramEntry& entry, int number, const DaemonCommand& command) {
      outcomes_.push_back(client_.handOverRun(entry, number, command, *context_.memory, settings_));
      return outcomes_.back() != HandOverOutcome::kNoPipe && outcomes_.back() != HandOverOutcome::kNotSent;
    };
    client_.hooks.finishRun = [this](std::uint16_t command, int exitCode) { finished_.emplace_back(command, exitCode); };
  }

  // Starts the daemon and waits until it listens.
  void startServingDaemon() {
    startDaemon();
    vantord_test::TestClient probe = connectClient();
    probe.close();
  }

  RunOutcome run(const std::string& program, const std::string& cmdLine, std::uint16_t flags = kDaemonFlag,
                 const std::string& environment = "") {
    ProgramEntry entry;
    entry.Name = "~Tool";
    entry.Program = program;
    entry.CmdLine = cmdLine;
    entry.Flags = flags;
    entry.Environment = environment;
    return RunProgram(&entry, kToolCommand, context_);
  }

  config::Settings settings_;
  PlaceholderContext placeholders_;
  std::vector<std::uint8_t> bytes_;
  RunContext context_;
  PipeClient client_;
  int launcherRuns_ = 0;
  std::vector<HandOverOutcome> outcomes_;
  std::vector<std::pair<std::uint16_t, int>> finished_;
};

// Every run of one shell goes over one connection, and each comes back
// with its own exit code; the directory of the runs is the entry's.
TEST_F(PipeClientTest, RunsComeBackWithTheirExitCodesOverOneConnection) {
  startServingDaemon();
  std::string noInterpreter = dir_.file("broken");
  test_support::WriteFile(noInterpreter, "#!/nowhere/sh\n", 0700);
  struct Case {
    const char* name;
    std::string program;
    std::string cmdLine;
    int exitCode;
  } cases[] = {
      {"an exit code", "sh", "-c 'exit 3'", 3},
      {"success, in the entry's directory", "sh", "-c 'pwd > where.txt'", 0},
      {"a program that cannot start", noInterpreter, "", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    finished_.clear();
    EXPECT_EQ(run(c.program, c.cmdLine), RunOutcome::kDeliveredToDaemon);
    EXPECT_EQ(finished_, (std::vector<std::pair<std::uint16_t, int>>{{kToolCommand, c.exitCode}}));
  }
  EXPECT_EQ(vantord_test::ReadFile(dir_.file("where.txt")), dir_.path() + "\n");
  EXPECT_EQ(launcherRuns_, 0);
  EXPECT_TRUE(client_.isOpen());
  EXPECT_EQ(CountOf(diagnostics(), "--- Connected"), 2) << "the probe's and the client's:\n" << diagnostics();
}

// The interpreter gets the names a placeholder inserted as values, never
// as its syntax.
TEST_F(PipeClientTest, ThroughTheInterpreterInsertedNamesStayNames) {
  startServingDaemon();
  settings_.MainFile = dir_.file("a;touch x.tex");
  EXPECT_EQ(run("/bin/echo", "%Np > \"out.txt\"", kDaemonFlag | kInterpreterFlag), RunOutcome::kDeliveredToDaemon);
  EXPECT_EQ(vantord_test::ReadFile(dir_.file("out.txt")), "a;touch x.tex\n");
  EXPECT_FALSE(fs::exists(dir_.file("x.tex")));
  EXPECT_NE(diagnostics().find("--- Message: <C"), std::string::npos) << diagnostics();

  // Directly, a name with blanks and quotes is one argument.
  settings_.MainFile = dir_.file("it's a \"test\".tex");
  EXPECT_EQ(run("sh", "-c 'printf %%s \"$1\" > out.txt' sh %Np"), RunOutcome::kDeliveredToDaemon);
  EXPECT_EQ(vantord_test::ReadFile(dir_.file("out.txt")), "it's a \"test\".tex");
}

// The run's environment goes along, with the names and values as written,
// but not the variables the daemon keeps its own values of.
TEST_F(PipeClientTest, TheRunsEnvironmentGoesAlongWithoutTheDaemonsOwn) {
  startServingDaemon();
  auto environment = std::make_unique<config::EnvironmentEntry>();
  environment->Name = "tex";
  environment->Text = "PATH=/nowhere\r\ntex=yes\r\nmax_print_line=1000\r\nTERM=dumb";
  settings_.EnvironmentList.append(std::move(environment));
  EXPECT_EQ(run("sh", "-c 'echo \"$tex $max_print_line $TERM\" > env.txt'", kDaemonFlag, "tex"),
            RunOutcome::kDeliveredToDaemon);
  EXPECT_EQ(vantord_test::ReadFile(dir_.file("env.txt")), "yes 1000 \n");
  const std::string trace = diagnostics();
  EXPECT_NE(trace.find("<Etex=yes>"), std::string::npos) << trace;
  EXPECT_EQ(trace.find("<EPATH="), std::string::npos) << trace;
  EXPECT_EQ(trace.find("<ETERM="), std::string::npos) << trace;
}

TEST_F(PipeClientTest, WithoutADaemonTheLauncherRunsIt) {
  struct Case {
    const char* name;
    std::string pipe;
  } cases[] = {
      {"no pipe configured", ""},
      {"nobody serves the pipe", socketPath_},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    settings_.OS2Pipe = c.pipe;
    outcomes_.clear();
    launcherRuns_ = 0;
    EXPECT_EQ(run("sh", "-c true"), RunOutcome::kHandedToLauncher);
    EXPECT_EQ(outcomes_, std::vector<HandOverOutcome>{HandOverOutcome::kNoPipe});
    EXPECT_EQ(launcherRuns_, 1);
    EXPECT_FALSE(client_.isOpen());
  }
  EXPECT_TRUE(finished_.empty());
}

// A long name goes to the daemon whole; a command line that one frame
// cannot carry is not sent cut but left to the launcher, whole.
TEST_F(PipeClientTest, LongNamesGoWholeOrTheRunStaysWithTheLauncher) {
  startServingDaemon();
  const std::string directory = dir_.path() + "/" + std::string(200, 'a') + "/" + std::string(200, 'b');
  std::filesystem::create_directories(directory);
  settings_.MainFile = directory + "/book.tex";
  const std::string name = settings_.MainFile.str();
  struct Case {
    const char* name;
    std::string cmdLine;
    RunOutcome outcome;
    std::vector<HandOverOutcome> handOver;
  } cases[] = {
      {"a name of 400 bytes", "%p > \"out.txt\"", RunOutcome::kDeliveredToDaemon, {HandOverOutcome::kFinished}},
      {"more than a frame holds", std::string(4000, ' ') + "%p > \"out.txt\"", RunOutcome::kHandedToLauncher,
       {HandOverOutcome::kNotSent}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    outcomes_.clear();
    launcherRuns_ = 0;
    EXPECT_EQ(run("/bin/echo", c.cmdLine, kDaemonFlag | kInterpreterFlag), c.outcome);
    EXPECT_EQ(outcomes_, c.handOver);
  }
  EXPECT_EQ(vantord_test::ReadFile(directory + "/out.txt"), name + "\n");
  EXPECT_EQ(launcherRuns_, 1);
  std::vector<std::string> words = context_.memory->get(launcher::kProgramWords);
  EXPECT_NE(std::find(words.begin(), words.end(), name), words.end()) << "the launcher's words hold the name whole";
}

// The daemon goes while the program runs: the run's result is not known,
// nothing follows it, and the shell goes on; without a daemon the next run
// goes to the launcher.
TEST_F(PipeClientTest, ADaemonThatDiesMidRunEndsOnlyThatRun) {
  startServingDaemon();
  client_.hooks.showWait = [this](const std::string&, const std::string&) { daemon_.kill(); };
  EXPECT_EQ(run("sleep", "5"), RunOutcome::kDeliveredToDaemon);
  EXPECT_EQ(outcomes_, std::vector<HandOverOutcome>{HandOverOutcome::kDaemonGone});
  EXPECT_TRUE(finished_.empty());
  EXPECT_FALSE(client_.isOpen());
  EXPECT_EQ(launcherRuns_, 0);

  client_.hooks.showWait = {};
  EXPECT_EQ(run("sh", "-c true"), RunOutcome::kHandedToLauncher);
  EXPECT_EQ(outcomes_.back(), HandOverOutcome::kNoPipe);
}

// The shell may stop waiting for the answer: at the user's Esc, or when it
// is told to end. Nothing follows the run then, and the next run opens
// the pipe afresh.
TEST_F(PipeClientTest, TheWaitForTheAnswerCanBeGivenUp) {
  startServingDaemon();
  struct Case {
    const char* name;
    WaitChoice choice;
  } cases[] = {{"Esc", WaitChoice::kGiveUp}, {"told to end", WaitChoice::kEnd}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    outcomes_.clear();
    finished_.clear();
    int asked = 0;
    client_.hooks.whileWaiting = [&asked, &c] { return ++asked < 3 ? WaitChoice::kKeepWaiting : c.choice; };
    EXPECT_EQ(run("sleep", "1"), RunOutcome::kDeliveredToDaemon);
    EXPECT_EQ(outcomes_, std::vector<HandOverOutcome>{HandOverOutcome::kGivenUp});
    EXPECT_EQ(asked, 3);
    EXPECT_TRUE(finished_.empty());
    EXPECT_FALSE(client_.isOpen());
    EXPECT_EQ(launcherRuns_, 0);
  }
  client_.hooks.whileWaiting = {};
  EXPECT_EQ(run("sh", "-c 'exit 4'"), RunOutcome::kDeliveredToDaemon);
  EXPECT_EQ(finished_, (std::vector<std::pair<std::uint16_t, int>>{{kToolCommand, 4}}));
}

// Two shells on one daemon: the first keeps its connection after its run,
// and the second's run is answered all the same.
TEST_F(PipeClientTest, ASecondShellIsServedWhileTheFirstKeepsItsConnection) {
  startServingDaemon();
  EXPECT_EQ(run("sh", "-c 'exit 1'"), RunOutcome::kDeliveredToDaemon);
  ASSERT_TRUE(client_.isOpen());
  PipeClient second;
  std::vector<int> codes;
  second.hooks.finishRun = [&codes](std::uint16_t, int exitCode) { codes.push_back(exitCode); };
  int asked = 0;
  // Given up after about five seconds: time enough for the daemon to answer.
  second.hooks.whileWaiting = [&asked] { return ++asked < 50 ? WaitChoice::kKeepWaiting : WaitChoice::kGiveUp; };
  context_.hooks.handOverToDaemon = [this, &second](const ProgramEntry& entry, int number, const DaemonCommand& command) {
    outcomes_.push_back(second.handOverRun(entry, number, command, *context_.memory, settings_));
    return outcomes_.back() != HandOverOutcome::kNoPipe && outcomes_.back() != HandOverOutcome::kNotSent;
  };
  EXPECT_EQ(run("sh", "-c 'exit 2'"), RunOutcome::kDeliveredToDaemon);
  EXPECT_EQ(outcomes_.back(), HandOverOutcome::kFinished);
  EXPECT_EQ(codes, std::vector<int>{2});
}

// The user's choice while the shell waits, read from the terminal.
TEST(PipeClientWait, EscGivesUpAndOtherKeysAreDropped) {
  ui::HeadlessBackend backend{80, 25};
  ui::Application app(backend);
  struct Case {
    const char* name;
    std::vector<std::uint16_t> keys;
    WaitChoice choice;
  } cases[] = {
      {"no key", {}, WaitChoice::kKeepWaiting},
      {"another key", {'a'}, WaitChoice::kKeepWaiting},
      {"Esc after another key", {'a', ui::kbEsc}, WaitChoice::kGiveUp},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (std::uint16_t key : c.keys) backend.pushKey(key);
    EXPECT_EQ(ChoiceOfTerminal(), c.choice);
    EXPECT_TRUE(backend.queueEmpty());
  }
}

// A daemon started again after the last run serves the next one, although
// the shell still held the old connection.
TEST_F(PipeClientTest, ADaemonStartedAgainServesTheNextRun) {
  startServingDaemon();
  EXPECT_EQ(run("sh", "-c 'exit 1'"), RunOutcome::kDeliveredToDaemon);
  daemon_.kill();
  startServingDaemon();
  EXPECT_EQ(run("sh", "-c 'exit 2'"), RunOutcome::kDeliveredToDaemon);
  EXPECT_EQ(finished_, (std::vector<std::pair<std::uint16_t, int>>{{kToolCommand, 1}, {kToolCommand, 2}}));
  EXPECT_EQ(launcherRuns_, 0);
}

// A stand-in daemon that answers the run with the given frame bytes.
TEST_F(PipeClientTest, AnAnswerThatIsNoExitCodeCountsAsZero) {
  struct Case {
    const char* name;
    std::string answer;
    int exitCode;
  } cases[] = {
      {"R0", vantord_test::RawFrame('R', "0"), 0},
      {"R-1", vantord_test::RawFrame('R', "-1"), -1},
      {"R255", vantord_test::RawFrame('R', "255"), 255},
      {"another code", vantord_test::RawFrame('A', "3"), 0},
      {"no number", vantord_test::RawFrame('R', "3x"), 0},
      {"no text", vantord_test::RawFrame('R', ""), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::ListenResult pipe = platform::ListenLocal(socketPath_);
    ASSERT_TRUE(pipe.status.ok());
    std::thread standIn([&] {
      platform::LocalSocket connection;
      if (!pipe.listener.accept(connection).ok()) return;
      namedpipe::SocketByteSource source(connection);
      namedpipe::Frame frame;
      std::string received;
      while (namedpipe::ReadFrame(source, {vantord_test::kPatience, vantord_test::kPatience}, frame, received)
                 .status == namedpipe::ReadStatus::kFrame &&
             frame.code != namedpipe::kExecute) {
      }
      connection.writeAll(c.answer);
    });
    finished_.clear();
    EXPECT_EQ(run("sh", "-c true"), RunOutcome::kDeliveredToDaemon);
    standIn.join();
    EXPECT_EQ(finished_, (std::vector<std::pair<std::uint16_t, int>>{{kToolCommand, c.exitCode}}));
    client_.close();
  }
}

}  // namespace
}  // namespace launch
