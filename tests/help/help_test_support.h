#pragma once
// Help files compiled from source text, and an application on a memory
// screen that shows them.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "help/help_file.h"
#include "help/help_viewer.h"
#include "support/scratch_directory.h"
#include "ui/application.h"
#include "ui/headless_backend.h"

namespace help::testing {

using Bytes = std::vector<std::uint8_t>;

// The help file compiled from one source; a source with errors fails the
// test.
Bytes CompiledHelp(std::string_view source);
// A help file read from bytes in memory (kept alive by the caller).
std::unique_ptr<HelpFile> HelpFileOver(const Bytes& bytes);
// The text every line of a topic shows, one "\n"-terminated line each.
std::string TopicText(const HelpTopic& topic);
// The shipped message texts.
void LoadShippedTexts();

// A memory backend that keeps the screen as it was each time an event
// was taken. A program that waits with nothing queued is sent Esc, so that
// a test fails instead of hanging.
class RecordingBackend : public ui::HeadlessBackend {
 public:
  using HeadlessBackend::HeadlessBackend;
  bool poll(ui::Event& ev, int timeoutMs) override;
  bool showed(std::string_view text) const;
  // The test itself looks for events now: polls until here were no wait.
  void resetWaiting() { idlePolls_ = 0; }
  std::vector<std::string> screens;

 private:
  int idlePolls_ = 0;
};

// An application with a desktop. F1 while a dialog runs asks for modal
// help on the focused view's context, as the shell does.
class HelpTestApp : public ui::Application {
 public:
  explicit HelpTestApp(ui::Backend& backend) : Application(backend) { initScreen(); }
  void getEvent(ui::Event& event) override;
};

// A help file written from source into a scratch directory and named by
// the Helpfile setting, the shipped texts, an empty history and an
// application of 80 x 25.
class HelpHarness : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Writes the help file the Helpfile setting names.
  void useHelpSource(std::string_view source);
  std::string file(const std::string& name) const { return scratch_.file(name); }

  // Hands a key or a click to the application and everything it posts in
  // turn, as its loop would.
  void press(ui::KeyCode key);
  void click(ui::Point where, bool doubleClick = false);
  void deliver(ui::Event event);
  // The screen as the user sees it now.
  std::string screen();

  // The help windows on the desktop.
  int helpWindows() const;
  HelpViewer* viewer() const { return CurrentHelpViewer(); }
  // The first line the current viewer shows.
  std::string firstLine() const;

  RecordingBackend backend{80, 25};
  std::unique_ptr<HelpTestApp> app;

 private:
  test_support::ScratchDirectory scratch_{"qbhelp"};
};

}  // namespace help::testing
