#pragma once
// A scratch directory for shell tests, with HOME-like places inside it.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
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

  // The user's own places (the default temporary directory) lie in the
  // scratch directory, so that a desktop file of a real session is never read.
  std::optional<test_support::EnvironmentGuard> userHome, runtimeDir;

  // Handed to the next shell as the launcher's report of a failed start.
  std::string launchError;
  // The runs the shells asked for: kind, index, finished-command.
  std::vector<std::array<int, 3>> runs;
};

}  // namespace shell::testing
