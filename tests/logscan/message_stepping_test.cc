// Stepping through the messages from a place in a source file.
#include "logscan/message_stepping.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "config/settings.h"

namespace logscan {
namespace {

constexpr std::uint16_t kInFile = 0;
constexpr std::uint16_t kAllFiles = config::kEditorStepIntoOtherFiles;
constexpr std::uint16_t kLogOrder = config::kEditorStepInLogOrder;
constexpr int kNone = -1;

// File 1 (main.tex) has messages at lines 12 and 17, file 2 (chap.tex) at
// line 4, a warning without a line, and file 1 again at line 30.
LogState Messages() {
  LogState state;
  state.SourceFiles.insertOrReplace("/doc/main.log");
  state.SourceFiles.insertOrReplace("/doc/main.tex");
  state.SourceFiles.insertOrReplace("/doc/chap.tex");
  state.MessageList = {
      {10, 1, 12}, {20, 1, 17}, {30, 2, 4}, {40, 2, kNoSourceLine}, {50, 1, 30},
  };
  state.LogScanned = true;
  state.LogFileIndex = 0;
  return state;
}

// One step from a cursor line, as the editor asks for it.
struct Step {
  int line;
  bool forward;
  int expected;  // index into MessageList, or kNone
};

TEST(MessageSteppingTest, StepsFollowTheCursorAndTheFlags) {
  struct Case {
    const char* name;
    int file;
    std::uint16_t flags;
    std::vector<Step> steps;
  } cases[] = {
      {"forward from line 1 reaches 12, 17, 30, then nothing; then 30 again from its line", 1, kInFile,
       {{1, true, 0}, {12, true, 1}, {17, true, 4}, {30, true, kNone}, {30, true, 4}}},
      {"forward from 17 after nothing was found takes 17 again, skipping 12", 1, kInFile,
       {{17, true, 1}}},
      {"the cursor moved below the message goes on from there", 1, kInFile, {{1, true, 0}, {15, true, 1}}},
      {"the cursor moved above the message starts again", 1, kInFile, {{1, true, 0}, {5, true, 0}}},
      {"backward from the end of the file", 1, kInFile,
       {{40, false, 4}, {30, false, 1}, {17, false, 0}, {12, false, kNone}}},
      {"backward takes a warning without a line", 2, kInFile, {{1, false, 3}, {1, false, kNone}}},
      {"forward takes a warning without a line at any cursor", 2, kInFile, {{100, true, 3}}},
      {"a file the log never mentions finds nothing", kNone, kInFile, {{1, true, kNone}, {1, false, kNone}}},
      {"with all files a step passes into the next file", 1, kAllFiles,
       {{1, true, 0}, {12, true, 1}, {17, true, 2}, {4, true, 3}, {4, true, 4}}},
      {"with all files an unknown file starts from the first message", kNone, kAllFiles, {{1, true, 0}}},
      {"in log order every message comes in turn", 1, kLogOrder,
       {{1, true, 0}, {12, true, 1}, {17, true, 2}, {4, true, 3}, {1, true, 4}, {30, true, kNone}}},
      {"in log order backward from an unknown file", kNone, kLogOrder,
       {{1, false, 4}, {30, false, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogState state = Messages();
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      const Step& s = c.steps[i];
      SCOPED_TRACE("step " + std::to_string(i + 1));
      // The step starts in the file of the message shown last, as the
      // editor that shows it asks.
      int file = c.file;
      if (state.CurrentMessage >= 0 && c.flags != kInFile)
        file = state.MessageList[static_cast<std::size_t>(state.CurrentMessage)].FileIndex;
      ReanchorCurrentMessage(file, s.line, state);
      if (s.forward)
        NextMessage(file, s.line, c.flags, state);
      else
        PrevMessage(file, s.line, c.flags, state);
      EXPECT_EQ(state.CurrentMessage, s.expected);
    }
  }
}

// A message whose line lies past the end of its file (a paragraph begun in
// another file, "lines 29--5" in a file of 6 lines) is shown on the file's
// last line; the next step goes on from it instead of taking it again.
TEST(MessageSteppingTest, AMessagePastTheEndOfItsFileIsSteppedPast) {
  constexpr int kLastLine = 6;
  struct Case {
    const char* name;
    std::vector<Step> steps;  // each from where the cursor stands then
  } cases[] = {
      {"forward over two messages past the end, into the next file",
       {{1, true, 0}, {3, true, 1}, {kLastLine, true, 2}, {kLastLine, true, 3}}},
      {"the cursor moved above the message by hand starts again", {{1, true, 0}, {3, true, 1}, {2, true, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogState state;
    state.SourceFiles.insertOrReplace("/doc/main.log");
    state.SourceFiles.insertOrReplace("/doc/short.tex");
    state.SourceFiles.insertOrReplace("/doc/next.tex");
    state.MessageList = {{10, 1, 3}, {20, 1, 29}, {30, 1, 40}, {40, 2, 2}};
    state.LogScanned = true;
    state.LogFileIndex = 0;
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      const Step& s = c.steps[i];
      SCOPED_TRACE("step " + std::to_string(i + 1));
      ReanchorCurrentMessage(1, s.line, state);
      NextMessage(1, s.line, kAllFiles, state);
      EXPECT_EQ(state.CurrentMessage, s.expected);
      if (state.CurrentMessage < 0) continue;
      // Shown as the editor shows it: on the message's line, or on the
      // last line of a file that has not as many.
      state.ShownMessage = state.CurrentMessage;
      state.ShownLine = std::min(state.MessageList[static_cast<std::size_t>(state.CurrentMessage)].SourceLine, kLastLine);
    }
  }
}

TEST(MessageSteppingTest, ALineOfTheLogBelongsToTheLastMessageAtOrBeforeIt) {
  const LogState state = Messages();
  struct Case {
    int logLine;
    int expected;
  } cases[] = {{0, kNone}, {9, kNone}, {10, 0}, {11, 0}, {29, 1}, {30, 2}, {1000, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.logLine);
    EXPECT_EQ(MessageAtLogLine(c.logLine, state), c.expected);
  }
}

}  // namespace
}  // namespace logscan
