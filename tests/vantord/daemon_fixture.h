#pragma once
// What the daemon's tests share: temporary directories, child processes
// with a deadline, a client that speaks the pipe byte for byte with a
// timeout on every read, and a fixture that starts a vantord of its own.

#include <gtest/gtest.h>
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pipe/frame.h"
#include "platform/local_socket.h"
#include "support/scratch_directory.h"
#include "support/test_files.h"

namespace vantord_test {

using namespace std::chrono_literals;

// How long a test waits for anything before it calls the daemon broken.
inline constexpr std::chrono::milliseconds kPatience = 5s;

// A directory of its own for one test, removed with its contents afterwards.
class TempDir : public test_support::ScratchDirectory {
 public:
  TempDir() : ScratchDirectory("vantord-test") {}
};

using test_support::FileExists;
using test_support::ReadFile;
// An executable of the build tree.
std::string BuiltProgram(std::string_view name);
// The environment the tests give the programs they start: PATH and a
// marker variable QB_START=start, then `extra`.
std::vector<std::string> TestEnvironment(const std::vector<std::string>& extra = {});

// A program started by a test, with its output sent to files. It is killed
// when the test is done with it, so a broken program cannot outlive it.
class ChildProcess {
 public:
  ChildProcess() = default;
  ~ChildProcess() { kill(); }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool start(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
             const std::string& outputFile, const std::string& errorFile);
  // The exit code once the program has ended (128 + n after signal n), or
  // nothing when it still runs after `timeout`.
  std::optional<int> waitExit(std::chrono::milliseconds timeout);
  bool running() const { return pid_ > 0; }
  void kill();

 private:
  pid_t pid_ = -1;
};

// What a program run to its end left behind.
struct Finished {
  std::optional<int> exitCode;  // nothing: it was killed after the deadline
  std::string output;
  std::string errors;
};

Finished RunToEnd(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                  const TempDir& dir);

// A test's end of the pipe.
class TestClient {
 public:
  // Connects to `path`, retrying until the daemon listens (or kPatience ran out).
  bool connect(const std::string& path);
  bool connected() const { return socket_.isOpen(); }
  void send(std::string_view bytes);
  void sendFrame(char code, std::string_view text);
  // The bytes of the next frame, its length field included; empty when none came in time.
  std::string readRawFrame();
  // Sends a frame and returns the raw answer frame.
  std::string request(char code, std::string_view text);
  // Whether nothing at all arrives for `time`.
  bool quietFor(std::chrono::milliseconds time);
  // Whether the daemon closes the connection (within kPatience) without sending anything.
  bool closedByDaemon();
  void close() { socket_.close(); }

 private:
  platform::LocalSocket socket_;
};

// The frame of code and text as raw bytes.
std::string RawFrame(char code, std::string_view text);

// Starts a vantord of its own on a socket in the test's directory and
// kills it when the test ends.
class DaemonTest : public ::testing::Test {
 protected:
  void TearDown() override { daemon_.kill(); }
  // Starts the daemon with these arguments and extra environment strings;
  // it serves socketPath_ unless they name a VANTORD_PIPE of their own.
  void startDaemon(const std::vector<std::string>& arguments = {"-v"},
                   const std::vector<std::string>& environment = {});
  // A new client connected to the daemon.
  TestClient connectClient();
  // Everything the daemon wrote to its standard error output so far.
  std::string diagnostics() const { return ReadFile(dir_.file("stderr.txt")); }
  std::string output() const { return ReadFile(dir_.file("stdout.txt")); }
  // Whether the daemon still serves: a run of `true` is answered R0.
  bool stillServes();

  TempDir dir_;
  std::string socketPath_ = dir_.file("vantor.sock");
  ChildProcess daemon_;
};

}  // namespace vantord_test
