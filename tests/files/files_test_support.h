#pragma once
// Helpers of the file-dialog tests: a memory screen whose script can run
// checks while a dialog is open, an application on it with the shipped
// message file, and a scratch directory that is the current directory.

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "support/scratch_directory.h"
#include "ui/application.h"
#include "ui/headless_backend.h"

namespace files_test {

// Hands out the queued events; an action queued between them runs once the
// events before it have been taken, inside whatever modal loop is running.
// A loop that waits with nothing queued is sent Esc, so that a test fails
// instead of hanging.
class ScriptedBackend : public ui::HeadlessBackend {
 public:
  using HeadlessBackend::HeadlessBackend;
  void pushAction(std::function<void()> action);
  bool poll(ui::Event& ev, int timeoutMs) override;

 private:
  std::deque<std::pair<std::size_t, std::function<void()>>> actions_;
  std::size_t taken_ = 0;
  int idlePolls_ = 0;
};

// A scratch directory made current, the shipped message file loaded and an
// application on an 80 x 25 memory screen.
class DialogTest : public ::testing::Test {
 protected:
  DialogTest();
  ~DialogTest() override;

  // scratch path + "/" + name.
  std::string file(std::string_view name) const { return scratch_.file(name); }
  // The scratch directory as the dialogs show it, ending in "/".
  std::string dir() const { return scratch_.path() + "/"; }
  void makeDirectory(std::string_view name, unsigned mode = 0755) const;
  void makeFile(std::string_view name, std::string_view content = "") const;
  void makeLink(std::string_view target, std::string_view name) const;
  // Draws the application and gives the screen as lines of text.
  std::string screen();

  test_support::ScratchDirectory scratch_;
  ScriptedBackend backend_{80, 25};
  std::unique_ptr<ui::Application> app_;

 private:
  std::string oldDirectory_;
};

}  // namespace files_test
