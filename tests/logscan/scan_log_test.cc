// Scanning the log of the last TeX run into the messages of the process,
// with what the shell hands in: the expansion of templates, the wait
// window and the history of file names.

#include "logscan/scan_log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "config/message_texts.h"
#include "config/settings.h"
#include "logscan/log_messages.h"
#include "support/environment_guard.h"
#include "support/scratch_directory.h"
#include "support/test_files.h"

namespace {

using test_support::ScratchDirectory;

// Writes a file below the scratch directory, making its directories.
std::string Write(const ScratchDirectory& scratch, const std::string& name, std::string_view content) {
  std::string path = scratch.file(name);
  // A name such as inputs/style.sty needs its directory before the file can be written; for a name
  // directly in the scratch directory the call changes nothing.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  test_support::WriteFile(path, content);
  return path;
}

// Fills the hooks for one test and empties them again.
class ScanLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    logscan::ScanHooks& hooks = logscan::scanHooks();
    // Notes each template in the order it is asked for. Only two templates lead into the scratch
    // directory; other text, the empty one included, comes back unchanged.
    hooks.expandTemplate = [this](std::string_view text) {
      expanded.emplace_back(text);
      if (text == "%ntl") return scratch.path() + "/main.log";
      if (text == "%dirs") return scratch.path() + "/inputs";
      return std::string(text);
    };
    // Showing and closing go into one list, so that a test can check their order as well as their
    // number.
    hooks.showWaitWindow = [this](const std::string& text, const std::string& caption) {
      events.push_back("show");
      waitText = text;
      waitCaption = caption;
    };
    hooks.closeWaitWindow = [this] { events.push_back("close"); };
    hooks.fileOpened = [this](const std::string& name) { opened.push_back(name); };
  }
  void TearDown() override {
    // The lambdas hold a pointer to this fixture, while the hooks outlive it. Emptying them here
    // keeps a later scan from calling into a destroyed object, and clearing the messages keeps one
    // test's results out of the next.
    logscan::scanHooks() = {};
    logscan::ClearMessages();
  }

  ScratchDirectory scratch;
  std::vector<std::string> expanded;
  std::vector<std::string> events;
  std::vector<std::string> opened;
  std::string waitText;
  std::string waitCaption;
};

TEST_F(ScanLogTest, ScansTheLogNamedByTheTemplateBehindAWaitWindow) {
  Write(scratch, "main.tex", "x");
  Write(scratch, "inputs/style.sty", "x");
  std::string log = Write(scratch, "main.log", "head\nhead\n(./main.tex (style.sty\nLaTeX Warning: w on input line 3.\n");
  logscan::ScanLog("%ntl", "%dirs");

  EXPECT_EQ(expanded, (std::vector<std::string>{"%ntl", "%dirs"}));
  EXPECT_EQ(events, (std::vector<std::string>{"show", "close"}));
  EXPECT_EQ(waitText, config::GetText(logscan::kTextReadingTeXLog) + "\r\n\x03" + log);
  EXPECT_EQ(waitCaption, config::GetText(logscan::kTextPleaseWait));
  // The names arrive as full paths in the order the log opens them, without the "./" of the log.
  // The log itself is not among them.
  EXPECT_EQ(opened, (std::vector<std::string>{scratch.path() + "/main.tex", scratch.path() + "/inputs/style.sty"}));

  const logscan::LogState& state = logscan::logState();
  EXPECT_TRUE(state.LogScanned);
  EXPECT_EQ(state.LogFileIndex, 0);
  EXPECT_EQ(state.SourceFiles.at(0), log);
  ASSERT_EQ(state.MessageList.size(), 1u);
  EXPECT_EQ(state.MessageList[0], (logscan::LogMessage{3, 2, 3}));
}

TEST_F(ScanLogTest, AMissingLogShowsNothingAndLeavesNoLogFile) {
  // A value left from earlier, so that the -1 below can only come from the scan. No main.log is
  // written in this test.
  logscan::logState().CurrentMessage = 4;
  logscan::ScanLog("%ntl", "%dirs");
  EXPECT_TRUE(events.empty());
  const logscan::LogState& state = logscan::logState();
  EXPECT_TRUE(state.LogScanned);
  EXPECT_EQ(state.LogFileIndex, -1);
  EXPECT_EQ(state.CurrentMessage, -1);
  // The log's name is still entered at index 0; only LogFileIndex tells that there was no log to
  // read.
  EXPECT_EQ(state.SourceFiles.at(0), scratch.path() + "/main.log");
}

TEST_F(ScanLogTest, ClearMessagesForgetsEverything) {
  Write(scratch, "main.tex", "x");
  // The answer E at TeX's error prompt asks for the editor, which is what sets EditRequested.
  Write(scratch, "main.log", "head\nhead\n(./main.tex\n! E.\nl.2 x\n? E\n");
  logscan::ScanLog("%ntl", "");
  // Unless the flag is set first, finding it false after ClearMessages would prove nothing.
  ASSERT_TRUE(logscan::logState().EditRequested);
  logscan::logState().CurrentMessage = 0;
  logscan::ClearMessages();
  const logscan::LogState& state = logscan::logState();
  EXPECT_FALSE(state.LogScanned);
  EXPECT_FALSE(state.EditRequested);
  EXPECT_EQ(state.LogFileIndex, -1);
  EXPECT_EQ(state.CurrentMessage, -1);
  EXPECT_TRUE(state.MessageList.empty());
  EXPECT_TRUE(state.SourceFiles.empty());
}

TEST(TeXLogTemplateTest, NamesTheLogOfTheSelectedTeX) {
  config::ResetSettings();
  EXPECT_EQ(logscan::TeXLogTemplate(), "%ntl");
  config::settings().UseBigTeX = 1;
  EXPECT_EQ(logscan::TeXLogTemplate(), "%ngl");
  config::ResetSettings();
}

TEST(DefaultWrapWidthsTest, AddTheMaxPrintLineOfTheEnvironment) {
  struct Case {
    const char* value;
    std::vector<std::size_t> widths;
  };
  // 79 and 250 are there in each case. 1000 is appended, 250 is not entered twice, and 40, "12x"
  // and the empty value add nothing.
  const Case cases[] = {
      {nullptr, {79, 250}},   {"1000", {79, 250, 1000}}, {"250", {79, 250}},
      {"40", {79, 250}},      {"12x", {79, 250}},        {"", {79, 250}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "(unset)");
    test_support::EnvironmentGuard maxPrintLine("max_print_line", c.value);
    EXPECT_EQ(logscan::DefaultWrapWidths(), c.widths);
  }
}

}  // namespace
