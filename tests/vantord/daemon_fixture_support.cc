/*
 * Runs programs for the daemon's tests and talks to the daemon over its socket. ChildProcess
 * spawns a program with its output going to files and holds its pid until the program is reaped;
 * RunToEnd wraps that for programs that end by themselves. DaemonTest starts the daemon and
 * returns at once, so TestClient::connect retries until the socket answers. Answers are compared
 * as encoded frames, with an empty string standing for no frame.
 */
#include "vantord/daemon_fixture.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace vantord_test {

namespace {

using Clock = std::chrono::steady_clock;

// The pointers borrow the strings' memory, so the vector passed in must outlive the result and
// stay unchanged. The closing null is how posix_spawn finds the end of argv and envp.
std::vector<char*> PointerList(const std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (const std::string& s : strings) pointers.push_back(const_cast<char*>(s.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

std::string BuiltProgram(std::string_view name) { return std::string(QB_BINARY_DIR "/bin/") + std::string(name); }

std::vector<std::string> TestEnvironment(const std::vector<std::string>& extra) {
  const char* path = std::getenv("PATH");
  std::vector<std::string> environment{std::string("PATH=") + (path ? path : "/usr/bin:/bin"), "QB_START=start"};
  environment.insert(environment.end(), extra.begin(), extra.end());
  return environment;
}

// A child still held from an earlier start is killed first, so one object never has two. The first
// argument must be there and be a path, since posix_spawn does not search PATH. After a failed
// spawn pid_ stays at -1.
bool ChildProcess::start(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                         const std::string& outputFile, const std::string& errorFile) {
  kill();
  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  ::posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  ::posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ::posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<char*> argv = PointerList(arguments);
  std::vector<char*> envp = PointerList(environment);
  pid_t pid = 0;
  int error = ::posix_spawn(&pid, arguments.front().c_str(), &actions, nullptr, argv.data(), envp.data());
  ::posix_spawn_file_actions_destroy(&actions);
  if (error != 0) return false;
  pid_ = pid;
  return true;
}

// Polls every 5 ms without blocking. An exit is reported once: reaping resets pid_, and a later
// call returns nothing straight away. After a timeout the child is still held, and kill must end
// it.
std::optional<int> ChildProcess::waitExit(std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  while (pid_ > 0) {
    int status = 0;
    pid_t done = ::waitpid(pid_, &status, WNOHANG);
    if (done == pid_ || (done < 0 && errno != EINTR)) {
      pid_ = -1;
      if (WIFEXITED(status)) return WEXITSTATUS(status);
      // A program ended by SIGKILL, signal 9, gives 137, as a shell would report it.
      return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
    }
    // Checked after waitpid, so even a timeout of zero looks at the child once.
    if (Clock::now() > deadline) return std::nullopt;
    std::this_thread::sleep_for(5ms);
  }
  return std::nullopt;
}

void ChildProcess::kill() {
  // The guard matters: kill with pid 0 signals the caller's own process group, and with -1 every
  // process it may signal. It also makes a second call harmless.
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  int status = 0;
  // Waiting reaps the child so that no zombie is left; a signal that interrupts the wait only
  // starts it again.
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
}

Finished RunToEnd(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                  const TempDir& dir) {
  // The counter gives each run its own files, run1.out and run1.err and so on, so several runs can
  // share one directory.
  static int runs = 0;
  const std::string stem = dir.file("run" + std::to_string(++runs));
  ChildProcess child;
  Finished finished;
  if (!child.start(arguments, environment, stem + ".out", stem + ".err")) return finished;
  finished.exitCode = child.waitExit(kPatience);
  // Does nothing if the program has ended. After a timeout it stops the program before its files
  // are read, and exitCode stays empty.
  child.kill();
  finished.output = ReadFile(stem + ".out");
  finished.errors = ReadFile(stem + ".err");
  return finished;
}

bool TestClient::connect(const std::string& path) {
  const auto deadline = Clock::now() + kPatience;
  for (;;) {
    platform::ConnectResult result = platform::ConnectLocal(path);
    if (result.status.ok()) {
      socket_ = std::move(result.socket);
      return true;
    }
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(10ms);
  }
}

void TestClient::send(std::string_view bytes) { socket_.writeAll(bytes); }

void TestClient::sendFrame(char code, std::string_view text) { send(RawFrame(code, text)); }

// Decodes the frame and encodes it again, so the result can be compared directly with RawFrame.
// Any status other than a complete frame gives an empty string.
std::string TestClient::readRawFrame() {
  namedpipe::SocketByteSource source(socket_);
  namedpipe::Frame frame;
  std::string received;
  namedpipe::ReadResult result = namedpipe::ReadFrame(source, {kPatience, kPatience}, frame, received);
  return result.status == namedpipe::ReadStatus::kFrame ? RawFrame(frame.code, frame.text) : std::string();
}

std::string TestClient::request(char code, std::string_view text) {
  sendFrame(code, text);
  return readRawFrame();
}

// Only a timeout counts as quiet; a closed connection does not. A byte that does arrive is
// consumed, so the stream cannot be read as frames afterwards.
bool TestClient::quietFor(std::chrono::milliseconds time) {
  char byte;
  return socket_.readExactly(std::span(&byte, 1), time).error == ETIMEDOUT;
}

bool TestClient::closedByDaemon() {
  char byte;
  platform::IoResult result = socket_.readExactly(std::span(&byte, 1), kPatience);
  // A reset counts as closing too, since a peer that closes with unread input can cause one. A
  // timeout carries another error and gives false.
  return result.bytes == 0 && (result.error == 0 || result.error == ECONNRESET);
}

std::string RawFrame(char code, std::string_view text) { return namedpipe::EncodeFrame(code, text).value_or(""); }

void DaemonTest::startDaemon(const std::vector<std::string>& arguments, const std::vector<std::string>& environment) {
  std::vector<std::string> argv{BuiltProgram("vantord")};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<std::string> extra;
  bool pipeNamed = false;
  // The prefix includes the equals sign, so a longer name that merely begins with VANTORD_PIPE
  // does not count.
  for (const std::string& variable : environment) pipeNamed |= variable.starts_with("VANTORD_PIPE=");
  if (!pipeNamed) extra.push_back("VANTORD_PIPE=" + socketPath_);
  extra.insert(extra.end(), environment.begin(), environment.end());
  // ASSERT_TRUE leaves only this function, and needs it to return void. A test that goes on
  // regardless must check for the failure itself. connectClient returns a value and so uses
  // EXPECT_TRUE.
  ASSERT_TRUE(daemon_.start(argv, TestEnvironment(extra), dir_.file("stdout.txt"), dir_.file("stderr.txt")));
}

TestClient DaemonTest::connectClient() {
  TestClient client;
  EXPECT_TRUE(client.connect(socketPath_)) << "the daemon does not listen on " << socketPath_;
  return client;
}

bool DaemonTest::stillServes() {
  TestClient client = connectClient();
  return client.connected() && client.request('X', "true") == RawFrame('R', "0");
}

}  // namespace vantord_test
