/*
 * Sets up a shell that runs from queued events, with its files in a scratch directory and its
 * screen in memory. SetUp prepares the directories, environment and shared settings; a test then
 * queues keys and calls runShell, which adds Alt-X and runs the event loop. During the loop the
 * backend's poll stores screens and the recorder takes commands out of the stream. Events are
 * handled in the order queued, so keys for a dialog must be pushed before runShell is called.
 */
#include "shell_test_support.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "config/message_texts.h"
#include "config/settings.h"
#include "shell/shell_app.h"
#include "ui/history.h"

namespace shell::testing {

ScratchDir::ScratchDir() : path_(scratch_.path()), oldCwd_(std::filesystem::current_path()) {
  std::filesystem::current_path(path_);
}

// This body runs before scratch_ is destroyed, so the process has left the directory by then. The
// error code form keeps a failed change from throwing out of a destructor.
ScratchDir::~ScratchDir() {
  std::error_code ec;
  std::filesystem::current_path(oldCwd_, ec);
}

void ScratchDir::write(const std::string& name, const std::string& content) const {
  std::filesystem::create_directories((path_ / name).parent_path());
  std::ofstream(path_ / name, std::ios::binary) << content;
}

std::string ConfigWith(const std::string& lines, const std::string& tempDir) {
  return "[Quillbox V2.7]\r\n[Directories]\r\nTempDir=" + tempDir + "\r\n" + lines;
}

// A key of 400 or more is ignored. With {{30, "x"}} the file reads T0 to T29, then x, then T31 to
// T399.
std::string MessageFileWith(const std::map<int, std::string>& texts) {
  std::string file;
  for (int n = 0; n < 400; ++n) {
    auto it = texts.find(n);
    file += (it != texts.end() ? it->second : "T" + std::to_string(n)) + "\r\n";
  }
  return file;
}

CommandRecorder::CommandRecorder(std::vector<std::uint16_t> taken)
    : View(ui::Rect(0, 0, 0, 0)), taken_(std::move(taken)) {
  options |= ui::ofPreProcess;
  eventMask = ui::evCommand;
}

void CommandRecorder::handleEvent(ui::Event& e) {
  // Quit passes through untouched, otherwise the loop would not end. A set holding just cmQuit
  // therefore records nothing and leaves each command to the shell.
  if (e.what != ui::evCommand || e.message.command == ui::cmQuit) return;
  if (!taken_.empty() && std::find(taken_.begin(), taken_.end(), e.message.command) == taken_.end()) return;
  commands.emplace_back(e.message.command, e.message.infoLong);
  clearEvent(e);
}

void GuardAgainstWaiting(ui::HeadlessBackend& backend, int& idlePolls) {
  if (!backend.queueEmpty()) {
    idlePolls = 0;
    return;
  }
  if (++idlePolls <= 200) return;
  ADD_FAILURE() << "the shell waits for more input:\n" << backend.lastFlushed().text();
  backend.pushKey(ui::kbEsc);
  backend.pushKey(ui::kbAltX);
  idlePolls = 0;
}

bool RecordingBackend::poll(ui::Event& ev, int timeoutMs) {
  // Stored before the event is handed out, so a screen shows the effect of the events before it,
  // not of the one about to be taken.
  if (!queueEmpty()) screens.push_back(lastFlushed().text());
  GuardAgainstWaiting(*this, idlePolls_);
  return HeadlessBackend::poll(ev, timeoutMs);
}

bool RecordingBackend::showed(const std::string& text) const {
  return std::any_of(screens.begin(), screens.end(),
                     [&](const std::string& s) { return s.find(text) != std::string::npos; });
}

void ShellHarness::SetUp() {
  std::filesystem::create_directories(dir.file("runtime"));
  std::filesystem::permissions(dir.file("runtime"), std::filesystem::perms::owner_all);
  runtimeDir = std::make_unique<test_support::EnvironmentGuard>("XDG_RUNTIME_DIR", dir.file("runtime").c_str());
  config::ResetSettings();
  config::UnloadTextFile();
  ui::historyBlock().clear();
  userHome.emplace("HOME", dir.file("user").c_str());
  link.home = dir.file("home") + "/";
  std::filesystem::create_directories(link.home);
  writeHomeConfig();
}

void ShellHarness::writeHomeConfig(const std::string& lines) {
  dir.write("home/QUILLBOX.CFG", ConfigWith(lines, dir.file("tmp")));
}

PostedCommands ShellHarness::runShell(bool restart, int result, std::vector<std::uint16_t> taken) {
  StartState st;
  // EXPECT is used because ASSERT needs a function that returns void.
  EXPECT_EQ(PrepareStart(link, restart, result, st, out), 0) << out.str();
  st.launchError = launchError;
  backend.pushKey(ui::kbAltX);
  for (const ui::Event& e : afterQuit) backend.push(e);
  ShellApp app(backend, link, st);
  app.runRequest = [this](int kind, int index, int command) { runs.push_back({kind, index, command}); };
  auto* recorder = new CommandRecorder(std::move(taken));
  app.insert(recorder);
  if (prepare) prepare(app);
  app.run();
  if (inspect) inspect(app);
  app.shutDown();
  // The commands are copied out before app, declared in this function, is destroyed.
  return recorder->commands;
}

}  // namespace shell::testing
