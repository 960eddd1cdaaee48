/*
 * Runs a modal list over an editor and puts the chosen name in place of the prefix typed there.
 * StartCompletion reads the context from the cursor's line and collects the candidates once; the
 * popup filters that kept set again after each key it passes on to the editor. The choice comes
 * back through a CompletionChoice owned by the caller, which then does the replacing. The list can
 * also open by itself: NoteBraceTyped fills g_brace, and OfferCompletionOnPause uses it up once
 * the pause has passed.
 */
#include "editor/completion_list.h"

#include <algorithm>

#include "config/help_contexts.h"
#include "config/message_texts.h"
#include "editor/edit_window.h"
#include "editor/editor_view.h"
#include "editor/file_editor.h"
#include "editor/message_window.h"
#include "editor/outline.h"
#include "editor/window_services.h"
#include "ui/desktop.h"
#include "ui/dialog.h"
#include "ui/list_viewer.h"
#include "ui/scroll_bar.h"

namespace editor {

namespace {

constexpr int kInformationTitle = 0;
constexpr int kMaxRows = 10;
constexpr int kMinWidth = 16;
constexpr int kMaxWidth = 70;

// What a run of the list ends with.
struct CompletionChoice {
  bool chosen = false;
  CompletionItem item;
};

// The texts of the editors on the desktop, for their \labels.
std::vector<std::string> OpenTexts() {
  std::vector<std::string> texts;
  ui::Desktop* desktop = ServiceDesktop();
  if (desktop == nullptr) return texts;
  // The callback answers false for each view, so the search runs over the whole desktop instead of
  // stopping at the first editor.
  desktop->firstThat([&](ui::View* v) {
    if (auto* window = dynamic_cast<EditWindow*>(v); window != nullptr && window->editor != nullptr)
      texts.push_back(window->editor->text());
    return false;
  });
  return texts;
}

// The cursor's line up to the cursor.
std::string LineBeforeCursor(const EditorView& editor) {
  const TextPos start = editor.lineStart(editor.cursorPos());
  return editor.buffer().text(start, editor.cursorPos());
}

// The names that fit, shown one a row.
class CompletionListView : public ui::ListViewer {
 public:
  CompletionListView(const ui::Rect& bounds, ui::ScrollBar* vScrollBar) : ListViewer(bounds, 1, nullptr, vScrollBar) {
    handleSpace = false;
  }
  std::string getText(int item, int) override {
    if (item < 0 || item >= static_cast<int>(items.size())) return {};
    return items[static_cast<std::size_t>(item)].shown;
  }
  // The command goes to the owner, where CompletionPopup::handleEvent turns it into accept(). The
  // row must have the focus first, because accept() takes the focused item.
  void selectItem(int item) override {
    focusItemNum(item);
    ui::message(owner, ui::evCommand, ui::cmOK, this);
  }
  // items is replaced before the range is set and the view drawn, since getText reads it. The
  // focus returns to the first row because the old index may lie beyond a shorter list.
  void show(std::vector<CompletionItem> fitting) {
    items = std::move(fitting);
    topItem = 0;
    focused = 0;
    setRange(static_cast<int>(items.size()));
    drawView();
  }
  std::vector<CompletionItem> items;
};

// The list's window: keys that edit go on to the editor, the others
// choose.
class CompletionPopup : public ui::Dialog {
 public:
  CompletionPopup(const ui::Rect& bounds, EditorView& editor, CompletionKind kind,
                  std::vector<CompletionItem> candidates, CompletionChoice& choice)
      : Dialog(bounds, std::string()), editor_(editor), kind_(kind), candidates_(std::move(candidates)),
        choice_(choice) {
    flags = 0;
    helpCtx = config::hcComplete;
    ui::Rect inner = getExtent();
    inner.grow(-1, -1);
    auto* bar = new ui::ScrollBar(ui::Rect(inner.b.x, inner.a.y, inner.b.x + 1, inner.b.y));
    insert(bar);
    list_ = new CompletionListView(inner, bar);
    insert(list_);
    list_->select();
    // The first filtering needs list_, so it comes after the list is made and inserted.
    narrow();
  }

  void handleEvent(ui::Event& event) override {
    // Keys are tried here before the dialog sees them, so that Enter, Tab and Esc act on the
    // completion and typed characters reach the editor.
    if (event.what == ui::evKeyDown && handleKey(event)) return;
    if (event.what == ui::evCommand && event.message.command == ui::cmOK) {
      clearEvent(event);
      accept();
      return;
    }
    Dialog::handleEvent(event);
  }

 private:
  // Keys that type or choose; false for those the list moves with.
  bool handleKey(ui::Event& event) {
    const ui::KeyCode key = event.key.keyCode;
    if (key == ui::kbEnter || key == ui::kbTab) {
      clearEvent(event);
      accept();
      return true;
    }
    if (key == ui::kbEsc) {
      clearEvent(event);
      endModal(ui::cmCancel);
      return true;
    }
    // The prefix is tested before the editor gets the key, because afterwards the two cases look
    // alike. After "\ref{a" Backspace removes the "a" and the list widens; after "\ref{" it
    // removes the brace and the list closes.
    if (key == ui::kbBack) {
      // Rubbing out more than was typed (the brace) closes the list.
      const bool nothingTyped = FindCompletionContext(LineBeforeCursor(editor_)).prefix.empty();
      editor_.handleEvent(event);
      if (nothingTyped)
        endModal(ui::cmCancel);
      else
        narrow();
      return true;
    }
    const char32_t c = event.key.ch;
    // Ctrl and Alt combinations are not text; they return false and go on to the dialog.
    if (c >= 0x20 && c != 0x7F && (event.key.shiftState & (ui::kbCtrlShift | ui::kbAltShift)) == 0) {
      editor_.handleEvent(event);
      const CompletionContext now = FindCompletionContext(LineBeforeCursor(editor_));
      // The character is already in the text and may have ended the name: the '}' in "\ref{sec}"
      // gives kNone, and the list closes. A comma after "\cite{a" keeps the kind and starts an
      // empty prefix, so all candidates show again.
      if (now.kind != kind_) {
        endModal(ui::cmCancel);
        return true;
      }
      narrow();
      return true;
    }
    return false;
  }

  // Filters the full candidates_, not the rows on view, so that Backspace can bring names back.
  // When nothing fits, the popup stays open with an empty list.
  void narrow() {
    const std::string prefix = FindCompletionContext(LineBeforeCursor(editor_)).prefix;
    list_->show(NarrowCandidates(candidates_, prefix));
  }

  // An empty list ends as a cancel, which keeps focused from indexing an empty vector.
  void accept() {
    if (list_->range == 0) {
      endModal(ui::cmCancel);
      return;
    }
    choice_.chosen = true;
    choice_.item = list_->items[static_cast<std::size_t>(list_->focused)];
    endModal(ui::cmOK);
  }

  // The editor and choice_ are held by reference and must outlive the popup.
  EditorView& editor_;
  CompletionKind kind_;
  std::vector<CompletionItem> candidates_;
  CompletionChoice& choice_;
  CompletionListView* list_ = nullptr;
};

// Where the list goes: below the cursor when it fits there, else above,
// inside the desktop.
ui::Rect PopupBounds(const std::vector<CompletionItem>& items, const ui::Rect& desktop, ui::Point cursor) {
  int width = kMinWidth;
  for (const CompletionItem& item : items) width = std::max(width, ui::textWidth(item.shown, false) + 3);
  width = std::min({width, kMaxWidth, desktop.b.x - desktop.a.x});
  // Two rows go to the frame: 3 items give a height of 5, 40 items give 12.
  const int height = std::min(kMaxRows, static_cast<int>(items.size())) + 2;
  int top = cursor.y + 1;
  // On a desktop with rows 0 to 22 and the cursor in row 20, ten items need 12 rows; 21 + 12
  // passes 23, so the list starts at 20 - 12 = 8 and ends just above the cursor's row.
  if (top + height > desktop.b.y) top = std::max(desktop.a.y, cursor.y - height);
  // The inner max keeps the upper bound from falling below the lower one, which std::clamp
  // requires.
  int left = std::clamp(cursor.x - 1, desktop.a.x, std::max(desktop.a.x, desktop.b.x - width));
  return ui::Rect(left, top, left + width, top + height);
}

// The editor noted after a brace, and when.
struct NotedBrace {
  // Null means that no brace is waiting.
  const EditorView* editor = nullptr;
  TextPos position = 0;
  std::chrono::steady_clock::time_point when;
};
// There is one slot for all editors, so a newer brace replaces an older one.
NotedBrace g_brace;

}  // namespace

std::string CompletionInsertion(const CompletionItem& item, CompletionKind kind, char nextChar) {
  std::string text = item.insert;
  // Citations and packages get no brace, since another name may follow after a comma.
  const bool closes = kind == CompletionKind::kLabel || kind == CompletionKind::kEnvironment;
  if (closes && nextChar != '}') text += '}';
  return text;
}

bool StartCompletion(EditorView& editor, bool asked) {
  ui::Desktop* desktop = ServiceDesktop();
  if (desktop == nullptr) return false;
  const CompletionContext context = FindCompletionContext(LineBeforeCursor(editor));
  std::vector<CompletionItem> candidates;
  if (context.kind != CompletionKind::kNone && (asked || context.kind != CompletionKind::kControlWord))
    candidates = CompletionCandidates(context.kind, MainDocument(), OpenTexts());
  const std::vector<CompletionItem> fitting = NarrowCandidates(candidates, context.prefix);
  // Testing the narrowed list keeps an empty popup from opening at all.
  if (fitting.empty()) {
    if (asked) ShowMessage(kInformationTitle, config::kTextNothingToComplete, {});
    return false;
  }
  // The cursor's cell is first made relative to the visible part of the view, then turned into
  // desktop coordinates, which PopupBounds works in.
  const ui::Point cursor = desktop->makeLocal(
      editor.makeGlobal({editor.cursorCell.x - editor.scrollOffset.x, editor.cursorCell.y - editor.scrollOffset.y}));
  CompletionChoice choice;
  auto* popup = new CompletionPopup(PopupBounds(fitting, desktop->getExtent(), cursor), editor, context.kind,
                                    std::move(candidates), choice);
  ExecDialog(popup);
  // The list did open, so the answer is true even when nothing was chosen.
  if (!choice.chosen) return true;
  // What is typed now (the list may have been narrowed) gives way to the name.
  const std::string prefix = FindCompletionContext(LineBeforeCursor(editor)).prefix;
  const TextPos end = editor.cursorPos();
  // With "se" typed and the cursor at 107, the range is 105 to 107. The prefix has to be read
  // again after the dialog, as the one in context dates from before it.
  const TextPos start = end - static_cast<TextPos>(prefix.size());
  const char next = end < editor.textLength() ? static_cast<char>(editor.charAt(end)) : '\0';
  editor.setSelection(start, end, false);
  editor.insertText(CompletionInsertion(choice.item, context.kind, next), false);
  return true;
}

// Call this once the brace is in the text: the cursor's position is kept as the place just after
// it.
void NoteBraceTyped(EditorView& editor, std::chrono::steady_clock::time_point when) {
  g_brace = {&editor, editor.cursorPos(), when};
}

void OfferCompletionOnPause(std::chrono::steady_clock::time_point now) {
  if (g_brace.editor == nullptr || now - g_brace.when < kCompletionPause) return;
  const NotedBrace noted = g_brace;
  // Cleared before the checks, so one brace leads to at most one offer, whether or not the list
  // opens.
  g_brace = {};
  // The noted editor is only compared, never used: it may have gone. The
  // front window's editor is alive.
  // A dialog or another window in front (a modal one is the desktop's
  // current view too) keeps the list away.
  ui::Desktop* desktop = ServiceDesktop();
  auto* window = desktop ? dynamic_cast<EditWindow*>(desktop->current) : nullptr;
  FileEditor* editor = window ? window->editor : nullptr;
  if (editor == nullptr || editor != noted.editor || window->current != editor) return;
  // Typing even one character moves the cursor off the noted position and so drops the offer.
  if (editor->cursorPos() != noted.position || editor->hasSelection()) return;
  StartCompletion(*editor, false);
}

}  // namespace editor
