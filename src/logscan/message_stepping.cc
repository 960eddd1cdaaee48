#include "logscan/message_stepping.h"

#include "config/settings.h"

namespace logscan {

namespace {

// Line numbers compared as unsigned numbers: a message that names no line
// (-1) lies below every line.
std::uint32_t Unsigned(std::int32_t line) { return static_cast<std::uint32_t>(line); }

// Whether a message of the file being stepped through lies in the
// direction of the step from line.
using LineTest = bool (*)(const LogMessage& message, int line);

bool AtOrBelow(const LogMessage& message, int line) { return Unsigned(line) <= Unsigned(message.SourceLine); }

bool AtOrAbove(const LogMessage& message, int line) {
  return Unsigned(message.SourceLine) <= Unsigned(line) || message.SourceLine == kNoSourceLine;
}

// Walks the list from the message after (step 1) or before (step -1) the
// current one, or from the first or last message when there is none, and
// makes the first message the step takes current, or none.
void Step(int fileIndex, int line, std::uint16_t editorFlags, int step, LineTest inDirection, LogState& state) {
  const bool otherFiles = (editorFlags & config::kEditorStepIntoOtherFiles) != 0;
  const bool logOrder = (editorFlags & config::kEditorStepInLogOrder) != 0;
  const int count = static_cast<int>(state.MessageList.size());
  const bool hasCurrent = state.CurrentMessage >= 0 && state.CurrentMessage < count;
  if (otherFiles && hasCurrent) fileIndex = state.MessageList[static_cast<std::size_t>(state.CurrentMessage)].FileIndex;

  int i = hasCurrent ? state.CurrentMessage + step : (step > 0 ? 0 : count - 1);
  for (; i >= 0 && i < count; i += step) {
    const LogMessage& m = state.MessageList[static_cast<std::size_t>(i)];
    const bool sameFile = m.FileIndex == fileIndex;
    if ((otherFiles || sameFile) && (!sameFile || inDirection(m, line))) break;
    if (logOrder) break;
  }
  state.CurrentMessage = i >= 0 && i < count ? i : -1;
}

}  // namespace

void ReanchorCurrentMessage(int fileIndex, int line, LogState& state) {
  const int count = static_cast<int>(state.MessageList.size());
  if (state.CurrentMessage < 0 || state.CurrentMessage >= count) return;
  const LogMessage& current = state.MessageList[static_cast<std::size_t>(state.CurrentMessage)];
  if (current.FileIndex == fileIndex && line >= current.SourceLine) return;
  // The cursor still stands where showing the message put it: on a line
  // past the end of the file, the file's last line. The step goes on from
  // the message, or it would take the same message again.
  if (current.FileIndex == fileIndex && state.ShownMessage == state.CurrentMessage && line == state.ShownLine) return;
  int before = 0;
  while (before < count && state.MessageList[static_cast<std::size_t>(before)].FileIndex < fileIndex) ++before;
  state.CurrentMessage = before - 1;
}

void NextMessage(int fileIndex, int line, std::uint16_t editorFlags, LogState& state) {
  Step(fileIndex, line, editorFlags, 1, AtOrBelow, state);
}

void PrevMessage(int fileIndex, int line, std::uint16_t editorFlags, LogState& state) {
  Step(fileIndex, line, editorFlags, -1, AtOrAbove, state);
}

int MessageAtLogLine(int logLine, const LogState& state) {
  int found = -1;
  for (std::size_t i = 0; i < state.MessageList.size(); ++i)
    if (state.MessageList[i].LogLine <= logLine) found = static_cast<int>(i);
  return found;
}

}  // namespace logscan
