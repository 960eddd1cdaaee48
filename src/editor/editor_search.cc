// The search commands of EditorView: find and replace ask for the search
// text and options in their dialogs, then run the repeated search, which
// finds the next occurrence and, when replacing, replaces it (asking
// first when the options say so), once or through the rest of the text.

#include <cstring>

#include "config/settings.h"
#include "editor/editor_hooks.h"
#include "editor/editor_view.h"
#include "editor/search.h"
#include "ui/commands.h"

namespace editor {

namespace {

std::uint16_t& SearchFlags() { return config::settings().SearchFlags; }

template <std::size_t N>
void CopyText(char (&field)[N], std::string_view text) {
  std::memset(field, 0, N);
  std::memcpy(field, text.data(), std::min(text.size(), N - 1));
}

template <std::size_t N>
std::string_view RecordText(const char (&field)[N]) {
  return {field, strnlen(field, N - 1)};
}

}  // namespace

void EditorView::find() {
  SearchState& state = searchState();
  FindRecord record;
  record.options = SearchFlags();
  CopyText(record.findText, state.findText.view());
  if (EditorDialog(kRequestFindDialog, &record) == ui::cmCancel) return;
  state.findText = RecordText(record.findText);
  SearchFlags() = record.options & ~soReplacing;
  if (!PrepareSearchPattern()) return;
  repeatSearch();
}

void EditorView::replace() {
  SearchState& state = searchState();
  ReplaceRecord record;
  CopyText(record.replaceText, state.replaceText.view());
  record.options = SearchFlags();
  CopyText(record.findText, state.findText.view());
  if (EditorDialog(kRequestReplaceDialog, &record) == ui::cmCancel) return;
  state.findText = RecordText(record.findText);
  state.replaceText = RecordText(record.replaceText);
  SearchFlags() = record.options | soReplacing;
  if (!PrepareSearchPattern()) return;
  repeatSearch();
}

void EditorView::repeatSearch() {
  const SearchState& state = searchState();
  for (bool first = true;; first = false) {
    std::uint16_t result = ui::cmCancel;
    const std::uint16_t flags = SearchFlags();
    const bool replacing = (flags & soReplacing) != 0;
    if (!Search(*this, state.findText.view(), flags)) {
      // A replace-all that has gone through the text ends silently; one
      // that found nothing at all says so.
      if (first || !(replacing && (flags & soReplaceAll))) EditorDialog(kRequestNotFound, nullptr);
      return;
    }
    if (replacing) {
      result = ui::cmYes;
      if (flags & soPromptOnReplace) {
        // The user must see the occurrence asked about.
        performUpdate();
        ui::Point cursorOnScreen = makeGlobal(cursorCell - scrollOffset);
        result = EditorDialog(kRequestReplacePrompt, &cursorOnScreen);
      }
      if (result == kAnswerAll) {
        SearchFlags() &= ~soPromptOnReplace;
        result = ui::cmYes;
      }
      if (result == ui::cmYes) {
        // A replacement that does not fit has been reported; the text stays
        // as it is from there on, and going on would find the same place.
        if (!insertText(state.replaceText.view(), false)) return;
        trackCursor(false);
      }
    }
    if (result == ui::cmCancel || !(SearchFlags() & soReplaceAll)) return;
  }
}

}  // namespace editor
