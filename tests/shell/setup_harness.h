#pragma once
// Running the shell on a script of events and checks: a check runs once
// the shell has taken every event queued before it, so it sees what the
// user would see at that moment. A shell that waits for more input than the
// script holds fails the test and is sent Esc and Alt-X until it ends.

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "shell/launcher_link.h"
#include "shell_test_support.h"
#include "ui/dialog.h"
#include "ui/headless_backend.h"
#include "ui/input_line.h"

namespace shell::testing {

class ProbingBackend : public ui::HeadlessBackend {
 public:
  using HeadlessBackend::HeadlessBackend;
  // Runs check once everything queued so far has been handled.
  void probe(std::function<void()> check);
  bool probesPending() const { return !probes_.empty(); }
  bool poll(ui::Event& ev, int timeoutMs) override;
  // Whether a screen flushed since the last call showed text.
  bool showed(const std::string& text);

 private:
  struct Probe {
    std::size_t position;
    std::function<void()> check;
  };
  std::deque<Probe> probes_;
  std::size_t delivered_ = 0;
  int idlePolls_ = 0;
  std::vector<std::string> screens_;
};

// The shell with the shipped message file on a scratch home whose
// QUILLBOX.CFG holds the given lines.
struct SetupShellTest : ::testing::Test {
  ScratchDir dir;
  LocalLauncherLink link;
  ProbingBackend backend{80, 25};
  std::ostringstream out;
  // The runs the shell asked for: kind, index, finished-command.
  std::vector<std::array<int, 3>> runs;

  void SetUp() override;
  void TearDown() override;
  void writeHomeConfig(const std::string& lines);
  // Starts a first start on the document, passes the banner, takes the
  // script queued so far and then Alt-X.
  void runShell(const std::string& document = "book.tex");
};

// The dialog the shell runs modally now, or nullptr.
ui::Dialog* ModalDialog();
// The focused input line of the modal dialog, or nullptr.
ui::InputLine* FocusedLine();

}  // namespace shell::testing
