// Clients that misbehave or have no business with the daemon: whatever
// they send, the daemon runs nothing for them, stays up and serves the
// next client.

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <thread>

#include "vantord/daemon_fixture.h"

namespace vantord_test {
namespace {

TEST_F(DaemonTest, MalformedFramesEndOnlyTheirConnection) {
  startDaemon();
  const std::string marker = dir_.file("marker");
  const std::string runMarker = RawFrame('X', "touch " + marker);
  struct Case {
    const char* what;
    std::string bytes;
    bool daemonCloses;  // else the client gives up after sending
  };
  const Case cases[] = {
      {"length 0", std::string("\x00\x00", 2), true},
      {"length 4096", std::string("\x00\x10", 2) + std::string(4096, 'X'), true},
      {"length 65535", std::string("\xff\xff", 2), true},
      {"half a length", std::string("\x01", 1), false},
      {"a run cut off in the middle", runMarker.substr(0, runMarker.size() - 3), false},
      {"a run cut off after its length", runMarker.substr(0, 2), false},
  };
  for (const Case& c : cases) {
    TestClient client = connectClient();
    client.send(c.bytes);
    if (c.daemonCloses) {
      EXPECT_TRUE(client.closedByDaemon()) << c.what;
    }
    client.close();
    EXPECT_TRUE(stillServes()) << c.what;
  }
  EXPECT_FALSE(FileExists(marker)) << "a cut-off request must not run";
  EXPECT_NE(diagnostics().find("--- Bad frame length: 4096\n"), std::string::npos);
}

TEST_F(DaemonTest, AFrameThatStopsHalfwayTimesOut) {
  startDaemon();
  TestClient stuck = connectClient();
  stuck.send(std::string("\x05\x00Xab", 5));
  EXPECT_TRUE(stuck.closedByDaemon());
  EXPECT_TRUE(stillServes());
}

TEST_F(DaemonTest, ClientGoneBeforeItsAnswerDoesNotEndTheDaemon) {
  startDaemon();
  {
    TestClient client = connectClient();
    client.sendFrame('X', "true");
    // The daemon writes its line feed after the answer: once it is there,
    // the answer waits unread when the client goes, and the daemon's next
    // read finds the connection reset.
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (output().empty() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(5ms);
  }
  {
    TestClient client = connectClient();
    client.sendFrame('X', "sleep 0.2");  // gone long before the answer is written
  }
  EXPECT_TRUE(stillServes());
  EXPECT_NE(diagnostics().find("read: rc=104\n"), std::string::npos);
  EXPECT_NE(diagnostics().find("write: rc=32\n"), std::string::npos);
}

TEST_F(DaemonTest, ThousandsOfDroppedConnections) {
  startDaemon({});
  for (int i = 0; i < 3000; ++i) {
    TestClient client;
    ASSERT_TRUE(client.connect(socketPath_)) << "connection " << i;
  }
  EXPECT_TRUE(stillServes());
}

// Clients that connect and stay silent take no more than their share: the
// daemon holds 64 of them, the next waits to be accepted until one has
// gone, and the daemon never runs out of descriptors for them.
TEST_F(DaemonTest, ManySilentClientsMakeTheNextWaitForAPlace) {
  startDaemon({});
  std::vector<TestClient> silent(64);
  for (TestClient& client : silent) ASSERT_TRUE(client.connect(socketPath_));
  TestClient next = connectClient();
  next.sendFrame('X', "true");
  EXPECT_TRUE(next.quietFor(300ms)) << "more than 64 clients were taken";
  silent.front().close();
  EXPECT_EQ(next.readRawFrame(), RawFrame('R', "0"));
}

// Random bytes, shaped so that they mostly hold frames; codes that would
// make the daemon act are changed into one it ignores, so that noise
// cannot run programs or end the daemon.
std::string RandomTraffic(std::mt19937& random) {
  std::string bytes;
  std::uniform_int_distribution<int> byte(0, 255);
  for (int frames = static_cast<int>(random() % 6); frames > 0; --frames) {
    std::size_t length = random() % 5 == 0 ? random() % 5000 : random() % 40;
    bytes.push_back(static_cast<char>(length & 0xFF));
    bytes.push_back(static_cast<char>(length >> 8));
    for (std::size_t i = 0; i < length; ++i) bytes.push_back(static_cast<char>(byte(random)));
  }
  for (int i = static_cast<int>(random() % 8); i > 0; --i) bytes.push_back(static_cast<char>(byte(random)));
  for (std::size_t at = 0; at + 2 < bytes.size();) {
    std::size_t length = static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
    if (length == 0 || length > namedpipe::kMaxFrameLength) break;
    if (std::string_view("XCQWE").find(bytes[at + 2]) != std::string_view::npos) bytes[at + 2] = 'z';
    at += 2 + length;
  }
  return bytes;
}

TEST_F(DaemonTest, RandomBytesNeverCrashTheDaemon) {
  startDaemon({});
  std::mt19937 random(4);
  for (int i = 0; i < 300; ++i) {
    TestClient client = connectClient();
    client.send(RandomTraffic(random));
  }
  EXPECT_TRUE(stillServes());
}

TEST_F(DaemonTest, ASecondDaemonDoesNotStealTheSocket) {
  startDaemon();
  ASSERT_TRUE(stillServes());
  Finished second = RunToEnd({BuiltProgram("vantord")}, TestEnvironment({"VANTORD_PIPE=" + socketPath_}), dir_);
  EXPECT_EQ(second.exitCode, 2);
  EXPECT_EQ(second.errors, "bind: rc=98\n");
  EXPECT_TRUE(stillServes());
}

TEST_F(DaemonTest, AKilledDaemonLeavesRoomForTheNext) {
  startDaemon();
  ASSERT_TRUE(stillServes());
  daemon_.kill();
  ASSERT_TRUE(FileExists(socketPath_)) << "a killed daemon leaves its socket file";
  startDaemon();
  EXPECT_TRUE(stillServes());
}

TEST(VantordCommandLine, OtherArgumentsGiveTheUsage) {
  TempDir dir;
  for (const char* argument : {"-x", "-vs", "v", "--", "-V"}) {
    Finished run = RunToEnd({BuiltProgram("vantord"), "-v", argument}, TestEnvironment({"VANTORD_PIPE=" + dir.file("s")}), dir);
    EXPECT_EQ(run.exitCode, 2) << argument;
    EXPECT_EQ(run.errors, "Usage: vantord [-s] [-v]\n\n  -s  Switch windows\n  -v  Verbose\n") << argument;
    EXPECT_EQ(run.output, "");
  }
}

// Finds a program along PATH.
std::string FindOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string_view dirs = path ? path : "/usr/bin:/bin";
  for (std::size_t start = 0; start <= dirs.size();) {
    std::size_t end = std::min(dirs.find(':', start), dirs.size());
    std::string candidate = std::string(dirs.substr(start, end - start)) + "/" + name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return {};
}

TEST_F(DaemonTest, APeerOfAnotherUserGetsNoAnswer) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to run a client under another user id";
  const std::string setpriv = FindOnPath("setpriv");
  if (setpriv.empty()) GTEST_SKIP() << "setpriv (util-linux) is missing";

  // The other user must reach the socket itself; only the daemon's peer
  // check may keep it out.
  ::chmod(dir_.path().c_str(), 0755);
  const std::string client = dir_.file("client");
  std::filesystem::copy_file(BuiltProgram("vantord_test_client"), client);
  ::chmod(client.c_str(), 0755);
  startDaemon({"-v"});
  ASSERT_TRUE(stillServes());
  ::chmod(socketPath_.c_str(), 0666);

  const std::string marker = dir_.file("marker");
  Finished foreign = RunToEnd(
      {setpriv, "--reuid=65534", "--regid=65534", "--clear-groups", client, socketPath_, marker}, TestEnvironment(), dir_);
  EXPECT_EQ(foreign.exitCode, 0) << "0: refused unanswered, 1: answered, 2: no connection, 3: left hanging; "
                                 << foreign.errors;
  EXPECT_FALSE(FileExists(marker));
  EXPECT_TRUE(stillServes());
  EXPECT_NE(diagnostics().find("--- Refused a client of user id 65534\n"), std::string::npos);
  EXPECT_EQ(diagnostics().find("touch"), std::string::npos) << "nothing of the foreign request is read";
}

}  // namespace
}  // namespace vantord_test
