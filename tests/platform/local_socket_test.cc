// Unix-domain sockets: listening without stealing, stale sockets, the
// private socket directory, reads with timeouts and writes to a peer that
// has gone.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>

#include "platform/local_socket.h"
#include "support/environment_guard.h"
#include "support/scratch_directory.h"
#include "support/test_files.h"

namespace platform {
namespace {

using namespace std::chrono_literals;

// A temporary directory of its own, and XDG_RUNTIME_DIR as it was.
class LocalSocketTest : public ::testing::Test {
 protected:
  std::string file(const std::string& name) const { return scratch_.file(name); }

  // A connected pair: what the listener accepted and the client's end.
  void connectPair(LocalSocket& server, LocalSocket& client) {
    ListenResult listening = ListenLocal(file("pair.sock"));
    ASSERT_TRUE(listening.status.ok());
    ConnectResult connected = ConnectLocal(file("pair.sock"));
    ASSERT_TRUE(connected.status.ok());
    ASSERT_TRUE(listening.listener.accept(server).ok());
    client = std::move(connected.socket);
  }

  test_support::ScratchDirectory scratch_{"local-socket-test"};
  // Tests change XDG_RUNTIME_DIR; it is put back as it was.
  test_support::EnvironmentGuard runtime_{"XDG_RUNTIME_DIR", std::getenv("XDG_RUNTIME_DIR")};
};

// Leaves a socket file behind that nobody listens on, as a killed daemon does.
void MakeStaleSocket(const std::string& path) {
  int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ::close(fd);
}

TEST_F(LocalSocketTest, ListenCreatesAPrivateSocketAndRemovesItWhenClosed) {
  ListenResult result = ListenLocal(file("s"));
  ASSERT_TRUE(result.status.ok());
  struct stat info {};
  ASSERT_EQ(::lstat(file("s").c_str(), &info), 0);
  EXPECT_TRUE(S_ISSOCK(info.st_mode));
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_TRUE(result.listener.close().ok());
  EXPECT_NE(::access(file("s").c_str(), F_OK), 0);
}

TEST_F(LocalSocketTest, ListenReplacesOnlyWhatIsStale) {
  // A stale socket is replaced.
  MakeStaleSocket(file("stale"));
  ListenResult replaced = ListenLocal(file("stale"));
  EXPECT_TRUE(replaced.status.ok());
  ASSERT_TRUE(ConnectLocal(file("stale")).status.ok());

  // A live socket is not stolen, and keeps working.
  ListenResult thief = ListenLocal(file("stale"));
  EXPECT_STREQ(thief.status.call, "bind");
  EXPECT_EQ(thief.status.code, EADDRINUSE);
  EXPECT_TRUE(ConnectLocal(file("stale")).status.ok());

  // A file that is no socket is left exactly as it was.
  test_support::WriteFile(file("data"), "keep me");
  EXPECT_EQ(ListenLocal(file("data")).status.code, EADDRINUSE);
  EXPECT_EQ(test_support::ReadFile(file("data")), "keep me");

  EXPECT_EQ(ListenLocal(file(std::string(200, 'n'))).status.code, ENAMETOOLONG);
}

TEST_F(LocalSocketTest, ClosingLeavesAReplacementAlone) {
  ListenResult first = ListenLocal(file("s"));
  ASSERT_TRUE(first.status.ok());
  ::unlink(file("s").c_str());
  ListenResult second = ListenLocal(file("s"));
  ASSERT_TRUE(second.status.ok());
  first.listener.close();
  EXPECT_TRUE(ConnectLocal(file("s")).status.ok()) << "the first listener removed the second one's socket";
}

TEST_F(LocalSocketTest, ReadsStopAtTheEndTheTimeoutOrAFailure) {
  LocalSocket server, client;
  connectPair(server, client);
  EXPECT_EQ(client.peerUserId(), ::geteuid());
  EXPECT_TRUE(server.peerIsSameUser());

  char buffer[8];
  ASSERT_EQ(client.writeAll(std::string_view("abc")).error, 0);
  IoResult timedOut = server.readExactly(buffer, 50ms);
  EXPECT_EQ(timedOut.bytes, 3u);
  EXPECT_EQ(timedOut.error, ETIMEDOUT);

  ASSERT_EQ(client.writeAll(std::string_view("defg")).error, 0);
  client.close();
  IoResult ended = server.readExactly(buffer, kWaitForever);
  EXPECT_EQ(ended.bytes, 4u);
  EXPECT_EQ(ended.error, 0);
  EXPECT_EQ(std::string(buffer, 4), "defg");
}

TEST_F(LocalSocketTest, WritingToAPeerThatHasGoneFailsWithoutASignal) {
  LocalSocket server, client;
  connectPair(server, client);
  server.close();
  // SIGPIPE is not ignored here: if the write raised it, the test would die.
  IoResult result = client.writeAll(std::string(100000, 'x'));
  EXPECT_EQ(result.error, EPIPE);
}

TEST_F(LocalSocketTest, UserSocketDirectoryFollowsTheRuntimeDirectory) {
  ::setenv("XDG_RUNTIME_DIR", "/run/user/77", 1);
  EXPECT_EQ(UserSocketDirectory(), "/run/user/77/quillbox/pipe");
  ::setenv("XDG_RUNTIME_DIR", "relative/dir", 1);
  EXPECT_EQ(UserSocketDirectory(), "/tmp/quillbox-" + std::to_string(::geteuid()) + "/pipe");
  ::unsetenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(UserSocketDirectory(), "/tmp/quillbox-" + std::to_string(::geteuid()) + "/pipe");
}

TEST_F(LocalSocketTest, SocketDirectoryIsCreatedPrivateAndCheckedEveryTime) {
  ::setenv("XDG_RUNTIME_DIR", scratch_.path().c_str(), 1);
  const std::string own = file("quillbox");
  const std::string pipe = own + "/pipe";

  EXPECT_EQ(PrepareUserSocketDirectory(false).code, ENOENT) << "a client does not create it";
  ASSERT_TRUE(PrepareUserSocketDirectory(true).ok());
  for (const std::string& d : {own, pipe}) {
    struct stat info {};
    ASSERT_EQ(::lstat(d.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u) << d;
  }
  EXPECT_TRUE(PrepareUserSocketDirectory(false).ok());

  struct Case {
    const char* what;
    std::string dir;
    mode_t mode;
  };
  const Case cases[] = {
      {"group may enter", own, 0750},
      {"others may enter the inner one", pipe, 0701},
  };
  for (const Case& c : cases) {
    ::chmod(c.dir.c_str(), c.mode);
    SocketStatus status = PrepareUserSocketDirectory(true);
    EXPECT_EQ(status.code, EPERM) << c.what;
    ::chmod(c.dir.c_str(), 0700);
  }

  // A symbolic link in its place is not followed.
  std::filesystem::rename(own, file("elsewhere"));
  ASSERT_EQ(::symlink(file("elsewhere").c_str(), own.c_str()), 0);
  EXPECT_EQ(PrepareUserSocketDirectory(true).code, EPERM);
  ::unlink(own.c_str());

  if (::geteuid() == 0) {
    ASSERT_TRUE(PrepareUserSocketDirectory(true).ok());
    ASSERT_EQ(::chown(own.c_str(), 65534, 65534), 0);
    EXPECT_EQ(PrepareUserSocketDirectory(true).code, EPERM) << "a directory of another user";
  }
}

}  // namespace
}  // namespace platform
