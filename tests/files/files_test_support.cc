/*
 * Plays a test's script of events and checks to a running dialog and sets up the application
 * around it. pushAction stamps an action with the number of events that must be taken first; poll
 * runs the actions that are due, then hands out the next event. The texts and settings are loaded
 * before the application starts, and the application goes before the texts are unloaded.
 */
#include "files_test_support.h"

#include <sys/stat.h>
#include <unistd.h>

#include "config/message_texts.h"
#include "config/settings.h"
#include "platform/current_directory.h"
#include "support/test_files.h"

namespace files_test {

namespace {

constexpr int kIdlePollsBeforeEsc = 50;

}  // namespace

void ScriptedBackend::pushAction(std::function<void()> action) {
  // With 3 events taken and 2 still queued the stamp is 5.
  actions_.emplace_back(taken_ + queued(), std::move(action));
}

bool ScriptedBackend::poll(ui::Event& ev, int timeoutMs) {
  while (!actions_.empty() && actions_.front().first <= taken_) {
    // Taken out of the queue before the call, since an action may queue more or poll again through
    // a nested loop.
    std::function<void()> action = std::move(actions_.front().second);
    actions_.pop_front();
    action();
  }
  // Counts only polls with nothing left to play; the 51st in a row gives up.
  if (queueEmpty() && actions_.empty() && ++idlePolls_ > kIdlePollsBeforeEsc) {
    ADD_FAILURE() << "a dialog waits for more input:\n" << lastFlushed().text();
    pushKey(ui::kbEsc);
    idlePolls_ = 0;
  }
  if (!HeadlessBackend::poll(ev, timeoutMs)) return false;
  ++taken_;
  idlePolls_ = 0;
  return true;
}

DialogTest::DialogTest() : oldDirectory_(platform::CurrentDirectory()) {
  EXPECT_EQ(config::LoadTextFile(QB_SOURCE_DIR "/data/QUILLBOX.TXT"), 0);
  config::ResetSettings();
  EXPECT_TRUE(platform::ChangeDirectory(scratch_.path()));
  app_ = std::make_unique<ui::Application>(backend_);
  app_->initScreen();
}

DialogTest::~DialogTest() {
  app_.reset();
  (void)platform::ChangeDirectory(oldDirectory_);
  config::UnloadTextFile();
}

void DialogTest::makeDirectory(std::string_view name, unsigned mode) const {
  ASSERT_EQ(mkdir(file(name).c_str(), mode), 0) << name;
  // mkdir's mode is cut by the umask; chmod sets it in full.
  chmod(file(name).c_str(), mode);
}

void DialogTest::makeFile(std::string_view name, std::string_view content) const {
  test_support::WriteFile(file(name), content);
}

void DialogTest::makeLink(std::string_view target, std::string_view name) const {
  ASSERT_EQ(symlink(std::string(target).c_str(), file(name).c_str()), 0) << name;
}

std::string DialogTest::screen() {
  app_->redraw();
  return backend_.lastFlushed().text();
}

}  // namespace files_test
