/*
 * The handler installs an answer function that logs each request and passes it to
 * AnswerSearchRequest, with a callback through which ExecDialog fills, runs and destroys the
 * dialogs.
 */
#include "search_test_support.h"

#include "editor/editor_hooks.h"
#include "editor/search_dialogs.h"
#include "ui/commands.h"

namespace editor_test {

std::uint16_t ExecDialog(ui::Desktop& desktop, ui::Dialog* dialog, void* record) {
  if (record) dialog->setData(record);
  std::uint16_t result = desktop.execView(dialog);
  if (record && result != ui::cmCancel) dialog->getData(record);
  delete dialog;
  return result;
}

SearchDialogHandler::SearchDialogHandler(ui::Desktop& desktop) {
  editor::SetEditorDialog([this, &desktop](int request, void* info) -> std::uint16_t {
    requests.push_back(request);
    auto exec = [&](ui::Dialog* dialog, void* record) {
      // Read now, because ExecDialog destroys the dialog.
      if (request == editor::kRequestReplacePrompt) promptBounds.push_back(dialog->getBounds());
      return ExecDialog(desktop, dialog, record);
    };
    return editor::AnswerSearchRequest(request, info, desktop, exec).value_or(ui::cmOK);
  });
}

// The installed function holds this and the desktop's reference, so it must not outlive them.
SearchDialogHandler::~SearchDialogHandler() { editor::SetEditorDialog({}); }

}  // namespace editor_test
