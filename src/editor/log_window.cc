#include "editor/log_window.h"

#include "editor/message_list.h"

#include <algorithm>

#include "config/message_box.h"
#include "config/settings.h"
#include "config/text_numbers.h"
#include "editor/edit_window.h"
#include "editor/editor_commands.h"
#include "editor/file_editor.h"
#include "editor/file_viewer.h"
#include "editor/message_window.h"
#include "editor/window_services.h"
#include "logscan/log_messages.h"
#include "logscan/message_stepping.h"
#include "logscan/scan_log.h"
#include "ui/application.h"
#include "ui/desktop.h"

namespace editor {

namespace {

// The title index of ShowMessage for a notice.
constexpr int kInformationTitle = 0;

// Where a new log window goes: below window, which gives up as many of its
// rows as it can spare, up to the log window's height; moved up as far as
// needed to stay on the desktop. Without a window: the bottom rows of the
// desktop, full width.
ui::Rect LogWindowBounds(ui::Window* window, const ui::Rect& desktop) {
  const int h = kLogWindowHeight;
  if (window == nullptr) return ui::Rect(desktop.a.x, desktop.b.y - h, desktop.b.x, desktop.b.y);
  ui::Rect r = window->getBounds();
  if (r.height() > h) {
    r.b.y -= std::min(h, r.height() - h);
    window->locate(r);
    r = window->getBounds();
  }
  ui::Rect below(r.a.x, r.b.y, r.b.x, r.b.y + h);
  if (below.b.y > desktop.b.y) below.move(0, desktop.b.y - below.b.y);
  return below;
}

// The editor window that shows fileName, opened when there is none; nullptr
// when the file could not be opened or the window kept its own file (the
// user kept its unsaved changes).
EditWindow* SourceWindow(const std::string& fileName) {
  if (fileName.empty()) return nullptr;
  EditWindow* window = FindEditorWindow(fileName);
  if (window == nullptr || window->isClipboardWindow()) window = OpenEditor(fileName, true);
  if (window == nullptr || window->editor == nullptr || window->editor->fileName != fileName) return nullptr;
  return window;
}

}  // namespace

FileViewerWindow* OpenLogWindow(ui::Window* window) {
  ui::Desktop* desktop = ServiceDesktop();
  const logscan::LogState& log = logscan::logState();
  const std::string& logName = log.SourceFiles.at(log.LogFileIndex);
  if (desktop == nullptr || logName.empty()) return nullptr;
  if (FileViewerWindow* open = FindFileViewer(logName)) {
    open->viewer->reloadIfChanged();
    // One that the source window would hide (the log viewed on the whole
    // desktop, say) goes below it, as a new one would; one the user put
    // beside it stays.
    if (window != nullptr && !ui::Rect(open->getBounds()).intersect(window->getBounds()).empty())
      open->locate(LogWindowBounds(window, desktop->getExtent()));
    return open;
  }
  const ui::Rect bounds = LogWindowBounds(window, desktop->getExtent());
  auto* logWindow = static_cast<FileViewerWindow*>(
      ui::Application::instance()->validView(new FileViewerWindow(bounds, logName, NextFreeWindowNumber())));
  if (logWindow == nullptr) {
    desktop->drawView();
    return nullptr;
  }
  desktop->insert(logWindow);
  return logWindow;
}

void ShowCurrentMessage() {
  FollowCurrentMessage();
  logscan::LogState& log = logscan::logState();
  log.ShownMessage = -1;
  log.ShownLine = -1;
  if (log.CurrentMessage < 0 || log.CurrentMessage >= static_cast<int>(log.MessageList.size())) {
    ShowMessage(kInformationTitle, config::kTextNoMoreMessages, {});
    return;
  }
  const logscan::LogMessage message = log.MessageList[static_cast<std::size_t>(log.CurrentMessage)];
  EditWindow* source = SourceWindow(log.SourceFiles.at(message.FileIndex));
  if (FileViewerWindow* logWindow = OpenLogWindow(source)) {
    logWindow->select();
    logWindow->viewer->goToLine(message.LogLine);
  }
  if (source == nullptr) return;
  if (message.SourceLine != logscan::kNoSourceLine) {
    ui::Event goTo = ui::Event::command(cmGoToLineNumber, message.SourceLine);
    source->handleEvent(goTo);
  }
  if (source->editor) {
    log.ShownMessage = log.CurrentMessage;
    log.ShownLine = source->editor->cursorCell.y + 1;
  }
  // In front, with the log window right below it.
  source->select();
}

void StepMessage(const std::string& fileName, int line, bool forward) {
  logscan::LogState& log = logscan::logState();
  if (!log.LogScanned) logscan::ScanTeXLog();
  if (log.LogFileIndex < 0) {
    config::ShowMessageBox(config::kTextCannotOpen, {logscan::LogName(logscan::TeXLogTemplate())}, config::kErrorBox);
    return;
  }
  const int fileIndex = log.SourceFiles.indexOf(fileName);
  const std::uint16_t flags = config::settings().EditorFlags;
  logscan::ReanchorCurrentMessage(fileIndex, line, log);
  if (forward)
    logscan::NextMessage(fileIndex, line, flags, log);
  else
    logscan::PrevMessage(fileIndex, line, flags, log);
  ShowCurrentMessage();
}

}  // namespace editor
