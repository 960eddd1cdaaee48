/*
 * Scripts the editor's dialogs for the tests and turns editor states into plain strings.
 * RecordingDialog's constructor installs a lambda that logs a request and then replies from one of
 * three queues, chosen by the kind of request; a test fills the queues before it acts and reads
 * the logs afterwards. MakeEditor builds a view on a given text, and Show renders text, cursor and
 * selection into one string to compare with an expected one.
 */
#include "editor_test_support.h"

#include <unistd.h>

#include "config/settings.h"
#include "support/other_user.h"
#include "ui/commands.h"

namespace editor_test {

void GiveAwayToUnprivileged(const std::string& path) {
  // Giving a file away needs root, so for another user the owner stays as it was. The result is
  // dropped on purpose; a failure shows in the test that relies on the owner.
  if (geteuid() == 0) (void)chown(path.c_str(), test_support::kOtherUserId, test_support::kOtherUserId);
}

RecordingDialog::RecordingDialog() {
  // The lambda keeps this, so the object must stay at its address while it is installed. File
  // requests are logged before a queue is looked at, so a cancelled name request still leaves its
  // fileName and reason behind.
  editor::SetEditorDialog([this](int request, void* info) -> std::uint16_t {
    requests.push_back(request);
    if (((request >= editor::kRequestReadError && request <= editor::kRequestSaveAsName) ||
         request == editor::kRequestChangedOnDisk) &&
        info) {
      auto* file = static_cast<editor::FileRequest*>(info);
      fileNames.push_back(file->fileName);
      reasons.push_back(file->reason);
      if (request == editor::kRequestSaveAsName) {
        if (names.empty()) return ui::cmCancel;
        file->fileName = names.front();
        names.pop_front();
        return ui::cmOK;
      }
    }
    if (request == editor::kRequestBlockFileName && info) {
      if (names.empty()) return ui::cmCancel;
      static_cast<editor::BlockFileRecord*>(info)->fileName = names.front();
      names.pop_front();
      return ui::cmOK;
    }
    if (request == editor::kRequestLineNumber && info) {
      if (lines.empty()) return ui::cmCancel;
      static_cast<editor::LineNumberRecord*>(info)->line = lines.front();
      lines.pop_front();
      return ui::cmOK;
    }
    if (answers.empty()) return ui::cmCancel;
    std::uint16_t answer = answers.front();
    answers.pop_front();
    return answer;
  });
}

// Installs an empty function, not the one set before, so lifetimes must not overlap: the end of
// one object would silence the other.
RecordingDialog::~RecordingDialog() { editor::SetEditorDialog({}); }

void ResetEditorSettings(std::uint16_t editorFlags) {
  config::ResetSettings();
  config::settings().EditorFlags = editorFlags;
}

std::unique_ptr<editor::EditorView> MakeEditor(std::string_view text, editor::TextPos capacity) {
  auto view = std::make_unique<editor::EditorView>(ui::Rect(0, 0, 80, 25), nullptr, nullptr, nullptr, capacity);
  view->setText(text);
  return view;
}

std::string Show(const editor::EditorView& view) {
  std::string text = view.text();
  std::string out;
  // Runs one position past the last byte so that a cursor or selection end behind the text is
  // shown too. Within a position the order is [ then | then ], so a selection 1 to 3 of "abcd"
  // with the cursor at 3 gives "a[bc|]d".
  for (editor::TextPos p = 0; p <= static_cast<editor::TextPos>(text.size()); ++p) {
    if (view.hasSelection() && p == view.selectionStart) out += '[';
    if (p == view.cursorPos()) out += '|';
    if (view.hasSelection() && p == view.selectionEnd) out += ']';
    if (p < static_cast<editor::TextPos>(text.size())) out += text[static_cast<std::size_t>(p)];
  }
  return out;
}

}  // namespace editor_test
