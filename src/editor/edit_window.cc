#include "editor/edit_window.h"

#include <algorithm>
#include <chrono>

#include "config/message_texts.h"
#include "editor/completion_list.h"
#include "editor/edit_indicator.h"
#include "editor/editor_commands.h"
#include "editor/editor_streams.h"
#include "editor/file_editor.h"
#include "ui/char_width.h"
#include "ui/scroll_bar.h"
#include "ui/screen.h"

namespace editor {

namespace {

using config::kTextUntitled;
using config::kTextClipboard;

// Where the horizontal scroll bar starts: the indicator takes the bottom
// frame line before it.
constexpr int kIndicatorLeft = 2;
constexpr int kIndicatorRight = 18;

}  // namespace

EditWindow::EditWindow() : DesktopWindow(ui::Rect(), std::string(), ui::wnNoNumber) {}

EditWindow::EditWindow(const ui::Rect& bounds, std::string_view fileName, int aNumber)
    : DesktopWindow(bounds, std::string(), aNumber) {
  options |= ui::ofTileable;
  const int w = size.x;
  const int h = size.y;
  auto* hBar = new ui::ScrollBar(ui::Rect(kIndicatorRight, h - 1, std::max(kIndicatorRight, w - 2), h));
  auto* vBar = new ui::ScrollBar(ui::Rect(w - 1, 1, w, h - 1));
  auto* indicator = new EditIndicator(ui::Rect(kIndicatorLeft, h - 1, kIndicatorRight, h));
  for (ui::View* peer : {static_cast<ui::View*>(hBar), static_cast<ui::View*>(vBar), static_cast<ui::View*>(indicator)}) {
    peer->hide();
    insert(peer);
  }
  editor = new FileEditor(interior(), hBar, vBar, indicator, fileName);
  insert(editor);
}

bool EditWindow::isClipboardWindow() const { return editor != nullptr && editor == Clipboard(); }

bool EditWindow::replaceEditor(std::string_view fileName) {
  if (editor == nullptr) return false;
  auto* fresh = new FileEditor(interior(), editor->hScrollBar, editor->vScrollBar, editor->indicator, fileName);
  if (!fresh->valid(ui::cmValid)) {
    delete fresh;
    return false;
  }
  // The old editor may be the one whose event asked for the new file (a
  // step to a message in another file): it goes once that event is done.
  remove(editor);
  ui::deferDelete(editor);
  editor = fresh;
  insert(fresh);
  drawView();
  return true;
}

std::string EditWindow::getTitle(int maxSize) {
  if (isClipboardWindow()) return ui::LeadingCells(config::GetText(kTextClipboard), maxSize);
  if (editor == nullptr) return {};
  if (editor->fileName.empty()) return ui::LeadingCells(config::GetText(kTextUntitled), maxSize);
  return ui::PathTail(editor->fileName, maxSize);
}

void EditWindow::close() {
  if (isClipboardWindow()) {
    hide();
    return;
  }
  DesktopWindow::close();
}

void EditWindow::handleEvent(ui::Event& event) {
  if (event.what == ui::evCommand && event.message.command == cmComplete && editor != nullptr) {
    clearEvent(event);
    StartCompletion(*editor, true);
    return;
  }
  const bool brace = event.what == ui::evKeyDown && event.key.ch == U'{';
  DesktopWindow::handleEvent(event);
  // A pause after the brace offers the completion list (see the idle time).
  if (brace && editor != nullptr && editor->cursorPos() > 0 && editor->charAt(editor->prevChar(editor->cursorPos())) == '{')
    NoteBraceTyped(*editor, std::chrono::steady_clock::now());
  if (event.what != ui::evBroadcast) return;
  switch (event.message.command) {
    case cmRedrawFrame:
      if (frame) frame->drawView();
      break;
    case cmFindEditor: {
      const auto* name = static_cast<const std::string*>(event.message.infoPtr);
      if (name != nullptr && editor != nullptr && *name == editor->fileName) clearEvent(event);
      break;
    }
    default:
      break;
  }
}

std::uint16_t EditWindow::streamTypeId() const { return kStreamEditWindow; }

void EditWindow::writeSubviewRefs(ui::ObjectWriter& out) const {
  DesktopWindow::writeSubviewRefs(out);
  out.writePeerRef(editor);
}

void EditWindow::readSubviewRefs(ui::ObjectReader& in) {
  DesktopWindow::readSubviewRefs(in);
  in.readPeerRef(&editor);
}

bool EditWindow::read(ui::ObjectReader& in) {
  editor = nullptr;
  if (!DesktopWindow::read(in) || editor == nullptr) return false;
  // The editor held its display back until its scroll bars and indicator
  // were known; they are now.
  awaken();
  return true;
}

}  // namespace editor
