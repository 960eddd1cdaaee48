/*
 * Pairs the stream type numbers of four editor views with their classes in the given registry.
 */
#include "editor/editor_streams.h"

#include "editor/edit_indicator.h"
#include "editor/editor_view.h"
#include "editor/file_editor.h"
#include "editor/memo_field.h"

namespace editor {

void RegisterEditorStreamTypes(ui::StreamRegistry& registry) {
  // Must stay the number EditorView::streamTypeId returns.
  registry.registerType<EditorView>(kStreamEditorView);
  registry.registerType<MemoField>(kStreamMemoField);
  registry.registerType<FileEditor>(kStreamFileEditor);
  registry.registerType<EditIndicator>(kStreamEditIndicator);
}

}  // namespace editor
