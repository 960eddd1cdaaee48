// vantorquit against a running vantord, without one, and against a
// stand-in daemon that answers wrongly.

#include <thread>

#include "platform/local_socket.h"
#include "vantord/daemon_fixture.h"

namespace vantord_test {
namespace {

// Blocks until vantorquit has ended, so whatever has to answer it must run in another process or
// thread.
Finished RunVantorquit(const std::vector<std::string>& arguments, const TempDir& dir,
                       const std::vector<std::string>& environment = {}) {
  std::vector<std::string> argv{BuiltProgram("vantorquit")};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return RunToEnd(argv, TestEnvironment(environment), dir);
}

TEST_F(DaemonTest, VantorquitEndsARunningDaemonSilently) {
  startDaemon({"-v"});
  ASSERT_TRUE(stillServes());
  Finished quit = RunVantorquit({socketPath_}, dir_);
  EXPECT_EQ(quit.exitCode, 0);
  EXPECT_EQ(quit.output, "");
  EXPECT_EQ(quit.errors, "");
  EXPECT_EQ(daemon_.waitExit(kPatience), 0);
  // Only the end of the trace is compared, because the stillServes() check has left lines of its
  // own before it.
  EXPECT_TRUE(diagnostics().ends_with("--- Connected\n--- Message: <Q>\n--- Quit\n--- Disconnect\n"));
}

// A client that keeps its connection between runs does not keep the quit
// request waiting: the daemon ends, and the holder finds its connection
// closed.
TEST_F(DaemonTest, VantorquitEndsTheDaemonWhileAnotherClientHoldsIt) {
  startDaemon();
  TestClient holder = connectClient();
  ASSERT_EQ(holder.request('X', "true"), RawFrame('R', "0"));
  Finished quit = RunVantorquit({socketPath_}, dir_);
  EXPECT_EQ(quit.exitCode, 0);
  EXPECT_EQ(quit.output, "");
  EXPECT_EQ(daemon_.waitExit(kPatience), 0);
  EXPECT_TRUE(holder.closedByDaemon());
}

TEST_F(DaemonTest, VantorquitFindsTheDaemonByPipeName) {
  // Without exactly one argument the built-in \pipe\vantor.qb is used.
  const std::vector<std::vector<std::string>> commandLines = {
      {}, {"one", "two"}, {"\\pipe\\vantor.qb"}, {"/PIPE/vantor.qb"}};
  const std::string runtime = "XDG_RUNTIME_DIR=" + dir_.path();
  const std::string socket = dir_.file("quillbox/pipe/vantor.qb");
  for (const auto& arguments : commandLines) {
    // The empty VANTORD_PIPE makes the daemon choose its default place, below XDG_RUNTIME_DIR; the
    // probe then checks that it listens there.
    startDaemon({}, {runtime, "VANTORD_PIPE="});
    TestClient probe;
    ASSERT_TRUE(probe.connect(socket));
    probe.close();
    Finished quit = RunVantorquit(arguments, dir_, {runtime});
    EXPECT_EQ(quit.output, "");
    EXPECT_EQ(daemon_.waitExit(kPatience), 0) << arguments.size() << " arguments";
    // Should the daemon have outlived the quit request, this clears it away before the next round
    // starts another at the same place.
    daemon_.kill();
  }
}

TEST(Vantorquit, WithoutADaemonSaysNothing) {
  TempDir dir;
  const std::string runtime = "XDG_RUNTIME_DIR=" + dir.path();
  // One run names a path where no socket exists, the other uses the default name in an empty
  // runtime directory.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{dir.file("nobody-listens")}, std::vector<std::string>{}}) {
    Finished quit = RunVantorquit(arguments, dir, {runtime});
    EXPECT_EQ(quit.exitCode, 0);
    EXPECT_EQ(quit.output, "");
    EXPECT_EQ(quit.errors, "");
  }
}

TEST(Vantorquit, ReportsAWrongAcknowledgement) {
  struct Case {
    const char* what;
    std::string answer;
    std::string expectedOutput;
  };
  const std::string bad = "Bad acknowledge on quit command\n";
  // Only the exact frame 01 00 41 passes in silence. The oversized length is 0x1000 = 4096, low
  // byte first.
  const Case cases[] = {
      {"the right answer", std::string("\x01\x00\x41", 3), ""},
      {"a result instead", RawFrame('R', "0"), bad},
      {"an acknowledgement with text", RawFrame('A', "x"), bad},
      {"an answer cut short", std::string("\x01", 1), bad},
      {"an oversized length", std::string("\x00\x10", 2), bad},
      {"no answer at all", "", bad},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const std::string path = dir.file("fake.sock");
    // Listening starts before vantorquit does, so its connection cannot come too early.
    platform::ListenResult fake = platform::ListenLocal(path);
    ASSERT_TRUE(fake.status.ok());
    std::string request;
    std::thread daemon([&] {
      platform::LocalSocket client;
      if (!fake.listener.accept(client).ok()) return;
      request.resize(3);
      // The string is first sized to the three bytes wanted, then cut to those that arrived, so a
      // short request is not compared with zero bytes as padding.
      request.resize(client.readExactly(request, kPatience).bytes);
      client.writeAll(c.answer);
    });
    Finished quit = RunVantorquit({path}, dir);
    // The thread writes to request, which may be read only after the join.
    daemon.join();
    EXPECT_EQ(request, std::string("\x01\x00Q", 3)) << c.what;
    EXPECT_EQ(quit.exitCode, 0) << c.what;
    EXPECT_EQ(quit.output, c.expectedOutput) << c.what;
  }
}

}  // namespace
}  // namespace vantord_test
