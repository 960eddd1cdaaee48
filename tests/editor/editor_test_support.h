#pragma once
// Helpers of the editor tests: an answer function that records the
// editor's requests, and editors set up on a given text.

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "editor/editor_hooks.h"
#include "editor/editor_view.h"
#include "editor/file_editor.h"

namespace editor_test {

// Installs itself as the editor's answer function for its lifetime: records
// every request (with the file name of file requests) and answers from a
// queue, cancel when the queue is empty. Requests for a name (6 and 13) take
// the next name of `names`.
class RecordingDialog {
 public:
  RecordingDialog();
  ~RecordingDialog();
  RecordingDialog(const RecordingDialog&) = delete;
  RecordingDialog& operator=(const RecordingDialog&) = delete;

  std::vector<int> requests;
  std::vector<std::string> fileNames;  // of the file requests, in order
  std::vector<std::string> reasons;
  std::deque<std::uint16_t> answers;
  std::deque<std::string> names;
  std::deque<int> lines;  // answers of the line-number request
};

// Resets the settings the editor reads (editor flags, classes, macros).
void ResetEditorSettings(std::uint16_t editorFlags = 0);

// The buffer of the editors the tests make: a fixed block like a dialog's,
// far below the size limit, so that each test editor stays small.
inline constexpr editor::TextPos kTestCapacity = 65520;

// An EditorView of 80 x 25 holding text, cursor at 0, undo on, with a
// buffer of capacity bytes.
std::unique_ptr<editor::EditorView> MakeEditor(std::string_view text, editor::TextPos capacity = kTestCapacity);

// The text with the cursor shown as "|" (and the selection as [ ]).
std::string Show(const editor::EditorView& view);

// Makes the file belong to the user test_support::RunWithoutRoot runs as
// (when root).
void GiveAwayToUnprivileged(const std::string& path);

}  // namespace editor_test
