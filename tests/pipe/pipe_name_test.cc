// Pipe names and the socket files they lead to.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "pipe/named_pipe.h"
#include "pipe/pipe_name.h"
#include "support/environment_guard.h"
#include "support/scratch_directory.h"

namespace namedpipe {
namespace {

// Sets XDG_RUNTIME_DIR for one test and puts the old value back.
class RuntimeDirTest : public ::testing::Test {
 private:
  // As a member it is set before the body of each test and put back after it, also when an
  // assertion ends the test early.
  test_support::EnvironmentGuard runtime_{"XDG_RUNTIME_DIR", "/run/user/4321"};
};

TEST_F(RuntimeDirTest, PipeNamesLeadIntoTheUserSocketDirectory) {
  struct Case {
    std::string name;
    std::optional<std::string> socket;
    bool inUserDirectory;
  };
  const std::string dir = "/run/user/4321/quillbox/pipe/";
  // Either slash and any letter case make the pipe prefix, and what follows must be a single file
  // name: not empty, not "." or "..", without a slash or a zero byte. "/Pipe\a\b" loses its first
  // six characters and leaves "a\b". A name without the prefix is taken as a socket path as it
  // stands.
  const Case cases[] = {
      {"/pipe/vantor.qb", dir + "vantor.qb", true},
      {"\\pipe\\vantor.qb", dir + "vantor.qb", true},
      {"\\PIPE/Other", dir + "Other", true},
      {"/Pipe\\a\\b", dir + "a\\b", true},  // a backslash is an ordinary character
      {"/pipe/", std::nullopt, false},
      {"/pipe/..", std::nullopt, false},
      {"/pipe/.", std::nullopt, false},
      {"/pipe/../../etc/x", std::nullopt, false},
      {"\\pipe\\sub/x", std::nullopt, false},
      {std::string("/pipe/a\0b", 9), std::nullopt, false},
      {"", std::nullopt, false},
      {"/pipes/x", "/pipes/x", false},
      {"pipe/x", "pipe/x", false},
      {"/tmp/my.sock", "/tmp/my.sock", false},
      {"relative.sock", "relative.sock", false},
  };
  for (const Case& c : cases) {
    std::optional<PipeAddress> address = AddressOfPipe(c.name);
    // Ends the test on a mismatch, since the lines below read both values once the address is
    // known to exist.
    ASSERT_EQ(address.has_value(), c.socket.has_value()) << c.name;
    if (!address) continue;
    EXPECT_EQ(address->socketPath, *c.socket);
    EXPECT_EQ(address->inUserDirectory, c.inUserDirectory) << c.name;
  }
}

TEST_F(RuntimeDirTest, BothEndsMeetInAPrivateDirectory) {
  // Its path replaces the fixture's made-up directory, because here sockets are really created;
  // the fixture's guard still restores the variable at the end.
  test_support::ScratchDirectory base("pipe-name-test");
  ::setenv("XDG_RUNTIME_DIR", base.path().c_str(), 1);
  const std::string own = base.file("quillbox");

  platform::ListenResult server = CreateNamedPipe("/pipe/t.qb");
  ASSERT_TRUE(server.status.ok()) << server.status.call << " " << server.status.code;
  struct stat info {};
  ASSERT_EQ(::stat((own + "/pipe").c_str(), &info), 0);
  // The mask drops the file type, leaving the permission bits: the owner alone may enter.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  // The other spelling of the prefix must reach the same socket.
  platform::ConnectResult client = OpenNamedPipe("\\PIPE\\t.qb");
  EXPECT_TRUE(client.status.ok());
  EXPECT_TRUE(client.socket.isOpen());

  // A directory that others may enter is not trusted by either end.
  ::chmod(own.c_str(), 0755);
  // The mode was changed on the directory above "pipe", so the check covers that one too. The
  // connection is refused although the server still listens.
  platform::ConnectResult refused = OpenNamedPipe("/pipe/t.qb");
  EXPECT_EQ(refused.status.code, EPERM);
  EXPECT_FALSE(refused.socket.isOpen());
  EXPECT_EQ(CreateNamedPipe("/pipe/u.qb").status.code, EPERM);

  server.listener.close();
}

TEST(WriteFrame, RefusesATextTooLongForAFrame) {
  platform::LocalSocket unconnected;
  // The socket was never connected, so getting EMSGSIZE shows that the length is checked before
  // the socket is used.
  EXPECT_EQ(WriteFrame(unconnected, 'X', std::string(kMaxTextLength + 1, 'x')), EMSGSIZE);
}

}  // namespace
}  // namespace namedpipe
