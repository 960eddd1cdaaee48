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
    switch (request) {
      case editor::kRequestFindDialog: return ExecDialog(desktop, editor::MakeFindDialog(), info);
      case editor::kRequestReplaceDialog: return ExecDialog(desktop, editor::MakeReplaceDialog(), info);
      case editor::kRequestLineNumber:
        return ExecDialog(desktop, editor::MakeGoToLineDialog(editor::GoToLineOrigin(desktop)), info);
      case editor::kRequestReplacePrompt: {
        ui::Rect bounds = editor::ReplacePromptBounds(*static_cast<ui::Point*>(info), desktop.getBounds());
        promptBounds.push_back(bounds);
        return ExecDialog(desktop, editor::MakeReplacePrompt(bounds), nullptr);
      }
      default: return ui::cmOK;
    }
  });
}

SearchDialogHandler::~SearchDialogHandler() { editor::SetEditorDialog({}); }

}  // namespace editor_test
