#pragma once
// What the editor asks of the program around it: every message, question
// and dialog goes through one settable answer function (EditorDialog), and
// stepping through TeX messages and help on a word go through hooks of
// their own. Until the program installs its functions, questions are
// answered with cancel and the hooks do nothing, which is what tests need.

#include <cstdint>
#include <functional>
#include <string>

namespace editor {

// The requests of EditorDialog and what their info points to.
enum EditorRequest : int {
  kRequestOutOfMemory = 0,     // nullptr: the text does not fit (at most kMaxTextSize bytes)
  kRequestReadError = 1,       // FileRequest: the file could not be read
  kRequestWriteError = 2,      // FileRequest: the file could not be written completely
  kRequestCreateError = 3,     // FileRequest: the file could not be created
  kRequestSaveChanged = 4,     // FileRequest: the text changed; save it? (yes, no, cancel)
  kRequestSaveUntitled = 5,    // FileRequest (empty name): the untitled text changed; save it?
  kRequestSaveAsName = 6,      // FileRequest: ask for the name to save under, filled in
  kRequestFindDialog = 7,      // the find record of the search
  kRequestNotFound = 8,        // nullptr: the search text was not found
  kRequestReplaceDialog = 9,   // the replace record of the search
  kRequestReplacePrompt = 10,  // ui::Point*: screen position of the cursor; replace here?
  kRequestLineNumber = 12,     // LineNumberRecord: ask for a line to go to
  kRequestBlockFileName = 13,  // BlockFileRecord: ask for a block file's name
  kRequestBadPattern = 14,     // nullptr: the search text is not a valid regular expression
  kRequestChangedOnDisk = 15,  // FileRequest: another program changed the file; overwrite it? (yes, cancel)
  kRequestNameTooLong = 16,    // FileRequest: the name is longer than a file name may be
};

// The answer "all" of the replace prompt; besides it the editor tells only
// cancel (11), yes (12) and no (13) from "accepted".
inline constexpr std::uint16_t kAnswerAll = 85;

// A request about a file.
struct FileRequest {
  std::string fileName;  // full path, or empty for an untitled text
  // For the read, write and create errors: what failed, in the system's
  // words (may be empty). The answer function may show it below the text.
  std::string reason;
};

// The go-to-line request: lineCount and line (the cursor's, 1-based) go
// in; unless the answer is cancel, line holds the chosen line.
struct LineNumberRecord {
  int lineCount = 0;
  int line = 0;
};

// The block read and write request: the file dialog's title and label
// text numbers and flags go in; unless the answer is cancel, fileName
// holds the chosen file.
struct BlockFileRecord {
  int titleText = 0;
  int labelText = 0;
  std::uint16_t flags = 0;
  std::string fileName;
};

// The answer function: takes a request number and its info and returns
// a command (cancel 11, yes 12, no 13, kAnswerAll, or anything else for
// "accepted").
using EditorDialogFunction = std::function<std::uint16_t(int request, void* info)>;
// Installs the answer function; an empty one restores the default, which
// answers cancel to everything.
void SetEditorDialog(EditorDialogFunction function);
// Asks the installed answer function.
std::uint16_t EditorDialog(int request, void* info);

// Steps to the next (forward) or previous TeX message from the given file
// and 1-based line.
using MessageStepFunction = std::function<void(const std::string& fileName, int line, bool forward)>;
void SetMessageStepHook(MessageStepFunction function);
void MessageStepHook(const std::string& fileName, int line, bool forward);

// Looks a TeX control word up in the help index, after the help window was
// asked to show its index topic.
using HelpWordFunction = std::function<void(const std::string& word)>;
void SetHelpWordHook(HelpWordFunction function);
void HelpWordHook(const std::string& word);

}  // namespace editor
