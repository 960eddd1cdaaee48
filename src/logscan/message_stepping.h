#pragma once
// Stepping through the messages of the last TeX run from a place in a
// source file: which message is the next or the previous one, and which
// message a line of the log belongs to. Showing the message (the source
// line and the log line in their windows) is the editor's.

#include <cstdint>

#include "logscan/log_messages.h"

namespace logscan {

// Puts the current message back to where a step from line of the file
// fileIndex (an index into SourceFiles, or -1) starts, when the user has
// moved to another file or above the current message: to the last of the
// leading messages of files before that file, or to none. A cursor where
// showing the current message left it (ShownLine) has not moved.
void ReanchorCurrentMessage(int fileIndex, int line, LogState& state = logState());

// Moves the current message to the next message at or below line of the
// file fileIndex, or to none when there is no such message. editorFlags:
// the EditorFlags setting, of which two bits count: with
// config::kEditorStepIntoOtherFiles the search starts from the current
// message's file and goes on into other files; with
// config::kEditorStepInLogOrder the next message of the list is taken,
// whatever its file and line.
void NextMessage(int fileIndex, int line, std::uint16_t editorFlags, LogState& state = logState());
// Moves the current message to the previous message at or above line, or
// to none.
void PrevMessage(int fileIndex, int line, std::uint16_t editorFlags, LogState& state = logState());

// The last message found at or before line logLine of the log (counted
// from 0), or -1 when there is none.
int MessageAtLogLine(int logLine, const LogState& state = logState());

}  // namespace logscan
