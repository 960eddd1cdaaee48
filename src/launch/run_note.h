#pragma once
// The note that follows a TeX run: what its log reports ("2 errors,
// 1 undefined reference" or "No errors or warnings"), with the keys that
// step through the messages. The status line shows it until the next key.

#include <string>

#include "logscan/run_summary.h"

namespace launch {

// The note's text for a summary; with messages to step through, the step
// keys are named.
std::string RunNoteText(const logscan::RunSummary& summary);

// The note shown now; empty when there is none.
const std::string& RunNote();
void SetRunNote(std::string text);
void ClearRunNote();

// What the log of the last TeX run said.
const logscan::RunSummary& LastRunSummary();

// Reads the log of the TeX run that just ended and makes its note.
// Returns what the log said (all zero when there is no log).
logscan::RunSummary NoteTeXRun();

}  // namespace launch
