/*
 * Turns the log of a finished TeX run into a short note and keeps it for whoever shows it.
 * NoteTeXRun opens the log, has it summarized, words the summary through RunNoteText and stores
 * both results. Summary and note live in two separate statics, so clearing or replacing the note
 * leaves the summary of the last run as it was.
 */
#include "launch/run_note.h"

#include <fstream>
#include <vector>

#include "config/message_texts.h"
#include "logscan/scan_log.h"
#include "platform/file_info.h"

namespace launch {

namespace {

std::string& Note() {
  static std::string note;
  return note;
}

logscan::RunSummary& Last() {
  static logscan::RunSummary summary;
  return summary;
}

// One count of the note: the text for one, or the text for many with the
// number; nothing for none.
void AddCount(std::vector<std::string>& parts, int count, int oneText, int manyText) {
  if (count == 0) return;
  parts.push_back(count == 1 ? config::GetText(oneText) : config::FormatText(manyText, {count}));
}

}  // namespace

// Counts of zero add no part, so parts is empty exactly when all four are zero. Only a text with
// at least one part gets the step keys appended.
std::string RunNoteText(const logscan::RunSummary& summary) {
  std::vector<std::string> parts;
  AddCount(parts, summary.errors, config::kTextOneError, config::kTextErrors);
  AddCount(parts, summary.warnings, config::kTextOneWarning, config::kTextWarnings);
  AddCount(parts, summary.badBoxes, config::kTextOneBadBox, config::kTextBadBoxes);
  AddCount(parts, summary.undefinedReferences, config::kTextOneUndefinedReference,
           config::kTextUndefinedReferences);
  if (parts.empty()) return config::GetText(config::kTextNoErrorsOrWarnings);
  std::string text = parts.front();
  for (std::size_t i = 1; i < parts.size(); ++i) text += ", " + parts[i];
  return text + config::GetText(config::kTextStepKeys);
}

const std::string& RunNote() { return Note(); }
const logscan::RunSummary& LastRunSummary() { return Last(); }
void SetRunNote(std::string text) { Note() = std::move(text); }
void ClearRunNote() { Note().clear(); }

logscan::RunSummary NoteTeXRun() {
  // An entry without a log file names the directory: no note then.
  const std::string name = logscan::LogName(logscan::TeXLogTemplate());
  std::ifstream log;
  if (platform::FileExists(name)) log.open(name, std::ios::binary);
  // The old summary goes before the log is looked at, so a run without a log does not keep the
  // counts of the run before it.
  Last() = {};
  if (!log.is_open()) {
    ClearRunNote();
    return Last();
  }
  Last() = logscan::SummarizeLog(log);
  SetRunNote(RunNoteText(Last()));
  return Last();
}

}  // namespace launch
