/*
 * Checks are interleaved with the events a shell reads. A probe is stamped with the number of
 * events that must be delivered before it, and poll runs it when the shell comes back for more
 * input. The fixture resets the global settings, texts and history, then runShell prepares a start
 * and drives a ShellApp to its end, so events and probes have to be queued before that call.
 */
#include "setup_harness.h"

#include <filesystem>

#include "config/message_texts.h"
#include "config/settings.h"
#include "shell/shell_app.h"
#include "ui/dialog.h"
#include "ui/history.h"
#include "ui/input_line.h"

namespace shell::testing {

void ProbingBackend::probe(std::function<void()> check) {
  // With 2 events delivered and 3 still queued the position is 5, so the check runs in the poll
  // that asks for the sixth.
  probes_.push_back({delivered_ + queued(), std::move(check)});
}

bool ProbingBackend::poll(ui::Event& ev, int timeoutMs) {
  while (!probes_.empty() && probes_.front().position <= delivered_) {
    std::function<void()> check = std::move(probes_.front().check);
    // Removed before it runs, so a check may itself call probe; with nothing queued, the new one
    // runs in this same loop.
    probes_.pop_front();
    check();
  }
  screens_.push_back(lastFlushed().text());
  GuardAgainstWaiting(*this, idlePolls_);
  if (!HeadlessBackend::poll(ev, timeoutMs)) return false;
  ++delivered_;
  return true;
}

bool ProbingBackend::showed(const std::string& text) {
  bool found = false;
  for (const std::string& screen : screens_) found = found || screen.find(text) != std::string::npos;
  screens_.clear();
  return found;
}

void SetupShellTest::SetUp() {
  config::ResetSettings();
  config::UnloadTextFile();
  ui::historyBlock().clear();
  link.home = dir.file("home") + "/";
  std::filesystem::create_directories(link.home);
  writeHomeConfig("");
}

void SetupShellTest::TearDown() {
  EXPECT_FALSE(backend.probesPending()) << "a check was queued after the shell had ended";
  config::UnloadTextFile();
}

void SetupShellTest::writeHomeConfig(const std::string& lines) {
  dir.write("home/QUILLBOX.CFG",
            ConfigWith("[Language]\r\nTextfile=" QB_SOURCE_DIR "/data/QUILLBOX.TXT\r\n" + lines, dir.file("tmp")));
}

void SetupShellTest::runShell(const std::string& document) {
  link.tail = document;
  StartState st;
  ASSERT_EQ(PrepareStart(link, false, 0, st, out), 0) << out.str();
  backend.pushKey(ui::kbAltX);
  ShellApp app(backend, link, st);
  app.runRequest = [this](int kind, int index, int command) { runs.push_back({kind, index, command}); };
  app.run();
  app.shutDown();
}

ui::Dialog* ModalDialog() { return dynamic_cast<ui::Dialog*>(ui::modalGroup()); }

ui::InputLine* FocusedLine() {
  ui::View* v = ui::modalGroup();
  // Stops at the innermost current view; the cast after the loop turns a null or any other kind of
  // view into nullptr.
  while (auto* g = dynamic_cast<ui::Group*>(v)) {
    if (!g->current) break;
    v = g->current;
  }
  return dynamic_cast<ui::InputLine*>(v);
}

}  // namespace shell::testing
