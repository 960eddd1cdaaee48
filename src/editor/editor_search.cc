// The dispatch points of the search commands. The search engine (find,
// replace and repeat with their dialogs) takes their place; until then the
// commands do nothing.

#include "editor/editor_view.h"

namespace editor {

void EditorView::find() {}
void EditorView::replace() {}
void EditorView::repeatSearch() {}

}  // namespace editor
