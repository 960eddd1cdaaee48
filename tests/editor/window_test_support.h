#pragma once
// The set-up of the window tests: an application on a memory screen with
// the shipped message texts, the window types registered for streams, a
// recording answer function and a directory for files.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "editor/edit_window.h"
#include "editor_test_support.h"
#include "support/scratch_directory.h"
#include "ui/application.h"
#include "ui/desktop.h"
#include "ui/headless_backend.h"

namespace editor_test {

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  ui::Desktop& desktop() { return *app->desktop; }
  // A file of the test's directory with the given content.
  std::string makeFile(std::string_view name, std::string_view content);
  // The editor windows on the desktop, front-most first.
  std::vector<editor::EditWindow*> editWindows() const;
  // Draws the screen and returns it as lines of text.
  std::string screenText();

  ui::HeadlessBackend backend{80, 25};
  std::unique_ptr<ui::Application> app;
  std::unique_ptr<test_support::ScratchDirectory> dir;
  std::unique_ptr<RecordingDialog> dialog;
};

}  // namespace editor_test
