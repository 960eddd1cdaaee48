// The scanner on the benchmark's generated log: every message the same,
// byte for byte, as the previous scanner found (fixtures/generated/
// previous_scanner.txt, written by the scanner as it stood before it read
// LuaTeX's and XeTeX's logs and the words inside names), for the rules
// that this log exercises have not changed.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "logscan/generated_log.h"
#include "logscan/log_scanner.h"
#include "logscan_test_support.h"
#include "support/scratch_directory.h"
#include "support/test_files.h"

namespace {

// As many blocks as the previous scanner's messages were written for.
constexpr int kBlocks = 1200;

TEST(GeneratedLogTest, MessagesAreThoseThePreviousScannerFound) {
  test_support::ScratchDirectory directory("logscan_generated");
  for (int i = 0; i < logscan_test::kSourceFiles; ++i) {
    std::filesystem::path file = directory.file(logscan_test::SourceName(i));
    std::filesystem::create_directories(file.parent_path());
    test_support::WriteFile(file.string(), "text\n");
  }
  test_support::WriteFile(directory.file("main.tex"), "text\n");
  std::string log = logscan_test::kGeneratedLogHead;
  for (int i = 0; i < kBlocks; ++i) logscan_test::AppendBlock(log, i);
  log += logscan_test::kGeneratedLogEnd;
  test_support::WriteFile(directory.file("main.log"), log);

  logscan::LogState state;
  logscan::ScanOptions options;
  options.keepMessagesOutsideFiles = true;
  const std::string prefix = directory.path() + "/";
  std::string found;
  options.messageFound = [&](const logscan::LogMessage& message, const logscan::MessageDetail& detail) {
    std::string file = state.SourceFiles.at(message.FileIndex);
    if (file.starts_with(prefix)) file.erase(0, prefix.size());
    found += std::to_string(message.LogLine) + " " + file + " " + std::to_string(message.SourceLine) + " " +
             std::to_string(static_cast<int>(detail.kind)) + " " + std::string(detail.text) + "\n";
  };
  ASSERT_TRUE(logscan::ScanLogFile(directory.file("main.log"), "", state, options));
  const std::string previous = test_support::ReadFile(logscan_test::FixturePath("generated/previous_scanner.txt"));
  ASSERT_FALSE(previous.empty());
  EXPECT_TRUE(found == previous) << "the messages differ from the previous scanner's";
}

}  // namespace
