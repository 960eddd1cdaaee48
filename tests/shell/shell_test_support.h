#pragma once
// A scratch directory for shell tests, with HOME-like places inside it.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "shell/launcher_link.h"
#include "support/environment_guard.h"
#include "support/scratch_directory.h"
#include "ui/headless_backend.h"
#include "ui/view.h"

namespace shell {
class ShellApp;
}

namespace shell::testing {

// The shared scratch directory, made the current directory while it lives.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  const std::filesystem::path& path() const { return path_; }
  std::string file(const std::string& name) const { return (path_ / name).string(); }
  void write(const std::string& name, const std::string& content) const;

 private:
  test_support::ScratchDirectory scratch_{"qbshell"};
  std::filesystem::path path_;
  std::filesystem::path oldCwd_;
};

// A minimal configuration text: header, a temp dir and the given lines.
std::string ConfigWith(const std::string& lines, const std::string& tempDir);

// A message file of 400 lines: text n is "T<n>" unless texts names it.
std::string MessageFileWith(const std::map<int, std::string>& texts);

using PostedCommands = std::vector<std::pair<std::uint16_t, long>>;

// Takes the commands of a set (every command but quit when the set is
// empty) before the shell sees them, and keeps them with their info.
class CommandRecorder : public ui::View {
 public:
  explicit CommandRecorder(std::vector<std::uint16_t> taken = {});
  void handleEvent(ui::Event& e) override;
  PostedCommands commands;

 private:
  std::vector<std::uint16_t> taken_;
};

// Called by a test backend's poll: counts the polls in a row that found
// nothing queued; past 200 the test fails and the shell is sent Esc and
// Alt-X, so that it ends instead of waiting for ever.
void GuardAgainstWaiting(ui::HeadlessBackend& backend, int& idlePolls);

// A memory backend that keeps the screen as it was each time the shell
// took a queued event. A shell that waits on with nothing queued is sent
// Esc and Alt-X, so that a test fails instead of hanging.
class RecordingBackend : public ui::HeadlessBackend {
 public:
  using HeadlessBackend::HeadlessBackend;
  bool poll(ui::Event& ev, int timeoutMs) override;
  // Whether one of the screens holds text.
  bool showed(const std::string& text) const;
  std::vector<std::string> screens;

 private:
  int idlePolls_ = 0;
};

// A scratch home directory with a QUILLBOX.CFG, a launcher link and a
// memory screen of 80 x 25.
struct ShellHarness : ::testing::Test {
  ScratchDir dir;
  // A restart without the launcher's directory falls back to the default
  // one: it lies in the scratch directory, not in the user's own.
  std::unique_ptr<test_support::EnvironmentGuard> runtimeDir;
  LocalLauncherLink link;
  RecordingBackend backend{80, 25};
  std::ostringstream out;

  void SetUp() override;
  // The home configuration: the temporary directory in the scratch
  // directory, then lines.
  void writeHomeConfig(const std::string& lines = "");
  // Starts a shell that takes the queued events and then Alt-X; returns
  // the commands its recorder took (see CommandRecorder).
  PostedCommands runShell(bool restart, int result = 0, std::vector<std::uint16_t> taken = {});

  // Called with each shell before its loop runs: a test adds views of its
  // own there.
  std::function<void(ShellApp&)> prepare;
  // The user's own home lies in the scratch directory, so that nothing of a
  // real session is ever read.
  std::optional<test_support::EnvironmentGuard> userHome;
  // Handed to the next shell as the launcher's report of a failed start.
  std::string launchError;
  // The runs the shells asked for: kind, index, finished-command.
  std::vector<std::array<int, 3>> runs;
  // Queued after the Alt-X that ends a shell, to answer what it asks then.
  std::vector<ui::Event> afterQuit;
  // Called with each shell once its loop has ended, before it shuts down.
  std::function<void(ShellApp&)> inspect;
};

}  // namespace shell::testing
