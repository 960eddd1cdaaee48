/*
 * Turns the messages of a log scan into one row of text each and keeps the list's selection and
 * the current message in step. RefreshMessageList scans the log if needed, reads the log lines the
 * messages start on, builds the entries and hands them to the view. A row number in the view is
 * also an index into LogState::MessageList: selectItem stores it as CurrentMessage, and
 * FollowCurrentMessage goes the other way. The window is looked up on the desktop at each call, so
 * no pointer to it can outlive it.
 */
#include "editor/message_list.h"

#include <algorithm>

#include "config/message_texts.h"
#include "editor/log_window.h"
#include "editor/window_services.h"
#include "logscan/scan_log.h"
#include "platform/paths.h"
#include "platform/read_stream.h"
#include "ui/desktop.h"
#include "ui/draw_context.h"
#include "ui/object_stream.h"
#include "ui/scroll_bar.h"

namespace editor {

namespace {

// The rows of a new list: the lower part of the desktop.
constexpr int kListRows = 10;
// An error's log line starts with this. MessageListEntries cuts it off, since the mark in front
// already tells the kind.
constexpr std::string_view kErrorStart = "! ";
constexpr char kErrorMark = 'E';
constexpr char kOtherMark = 'W';

// The lines of the log that the messages start on, the others left empty.
std::vector<std::string> MessageLines(const logscan::LogState& log) {
  std::vector<std::string> lines;
  if (log.LogFileIndex < 0 || log.MessageList.empty()) return lines;
  int last = 0;
  for (const logscan::LogMessage& m : log.MessageList) last = std::max(last, m.LogLine);
  lines.resize(static_cast<std::size_t>(last) + 1);
  platform::ReadStream in;
  // When the log cannot be opened the strings stay empty, and the entries still show file and
  // line.
  if (!in.open(log.SourceFiles.at(log.LogFileIndex))) return lines;
  std::vector<bool> wanted(lines.size(), false);
  for (const logscan::LogMessage& m : log.MessageList)
    if (m.LogLine >= 0) wanted[static_cast<std::size_t>(m.LogLine)] = true;
  std::string line;
  // Unwanted lines are read as well, because the count of lines read is what ties i to LogLine. A
  // log that ends early leaves the rest empty.
  for (std::size_t i = 0; i < lines.size() && platform::ReadStreamLine(in, line); ++i)
    if (wanted[i]) lines[i] = line;
  return lines;
}

// The name of a source file as the list shows it.
std::string ShownName(const std::string& name, const std::string& baseDirectory) {
  if (!baseDirectory.empty() && name.starts_with(baseDirectory)) return name.substr(baseDirectory.size());
  return name;
}

}  // namespace

std::vector<std::string> MessageListEntries(const logscan::LogState& log, const std::vector<std::string>& logLines,
                                            const std::string& baseDirectory) {
  std::vector<std::string> entries;
  for (const logscan::LogMessage& m : log.MessageList) {
    std::string text;
    if (m.LogLine >= 0 && static_cast<std::size_t>(m.LogLine) < logLines.size())
      text = logLines[static_cast<std::size_t>(m.LogLine)];
    const bool error = text.starts_with(kErrorStart);
    if (error) text.erase(0, kErrorStart.size());
    std::string entry(1, error ? kErrorMark : kOtherMark);
    entry += ' ';
    // at() throws on a bad index, so FileIndex must name an element of SourceFiles.
    entry += ShownName(log.SourceFiles.at(m.FileIndex), baseDirectory);
    if (m.SourceLine != logscan::kNoSourceLine) entry += ':' + std::to_string(m.SourceLine);
    entry += "  ";
    entry += text;
    entries.push_back(std::move(entry));
  }
  return entries;
}

// ---------------------------------------------------------------- MessageListView

MessageListView::MessageListView() : ListViewer(ui::Rect(), 1, nullptr, nullptr) {}

MessageListView::MessageListView(const ui::Rect& bounds, ui::ScrollBar* hScrollBar, ui::ScrollBar* vScrollBar)
    : ListViewer(bounds, 1, hScrollBar, vScrollBar) {
  growMode = ui::gfGrowHiX | ui::gfGrowHiY;
}

std::string MessageListView::getText(int item, int) {
  if (item < 0 || item >= static_cast<int>(entries_.size())) return {};
  return entries_[static_cast<std::size_t>(item)];
}

// The row is checked against the live MessageList and not against entries_, which is a copy and
// may stem from an earlier scan.
void MessageListView::selectItem(int item) {
  logscan::LogState& log = logscan::logState();
  if (item < 0 || item >= static_cast<int>(log.MessageList.size())) return;
  log.CurrentMessage = item;
  ShowCurrentMessage();
}

void MessageListView::handleEvent(ui::Event& event) {
  // With an empty list Enter is left to the base class, as there is no row to select.
  if (event.what == ui::evKeyDown && event.key.keyCode == ui::kbEnter && range > 0) {
    clearEvent(event);
    selectItem(focused);
    return;
  }
  ListViewer::handleEvent(event);
}

void MessageListView::draw(ui::DrawContext& dc) {
  ListViewer::draw(dc);
  // Drawn over the empty list, and only when there is a log: without one, nothing is known about
  // the run.
  if (entries_.empty() && logscan::logState().LogFileIndex >= 0)
    dc.text(1, 0, config::GetText(config::kTextNoErrorsOrWarnings), getColor(1), size.x - 1);
}

void MessageListView::setEntries(std::vector<std::string> entries) {
  entries_ = std::move(entries);
  setRange(static_cast<int>(entries_.size()));
  int longest = 0;
  for (const std::string& e : entries_) longest = std::max(longest, ui::textWidth(e, false));
  // The bar scrolls just far enough to show the end of the longest entry: 90 wide in a view of 78
  // gives a maximum of 12, and 0 when all fit.
  if (hScrollBar) hScrollBar->setParams(hScrollBar->value, 0, std::max(0, longest - size.x), size.x, 1);
  drawView();
}

// ---------------------------------------------------------------- MessageListWindow

MessageListWindow::MessageListWindow() : DesktopWindow(ui::Rect(), std::string(), ui::wnNoNumber) {}

MessageListWindow::MessageListWindow(int aNumber)
    : DesktopWindow(ui::Rect(), config::GetText(config::kTextMessageListTitle), aNumber) {
  if (ui::Desktop* desktop = ServiceDesktop()) {
    ui::Rect r = desktop->getExtent();
    // A desktop with fewer rows than kListRows is filled from its top. The bounds are set before
    // interior() is asked for the view's place.
    r.a.y = std::max(r.a.y, r.b.y - kListRows);
    changeBounds(r);
  }
  ui::ScrollBar* hBar = standardScrollBar(ui::sbHorizontal | ui::sbHandleKeyboard);
  ui::ScrollBar* vBar = standardScrollBar(ui::sbVertical | ui::sbHandleKeyboard);
  insert(new MessageListView(interior(), hBar, vBar));
}

// Searches by type instead of keeping a pointer, so it also works for a window that came back from
// an object stream.
MessageListView* MessageListWindow::list() const {
  for (ui::View* v : subviews())
    if (auto* list = dynamic_cast<MessageListView*>(v)) return list;
  return nullptr;
}

void RegisterMessageListStreamTypes(ui::StreamRegistry& registry) {
  registry.registerType<MessageListView>(kStreamMessageListView);
  registry.registerType<MessageListWindow>(kStreamMessageListWindow);
}

MessageListWindow* FindMessageList() { return FindWindowOfKind<MessageListWindow>(); }

void RefreshMessageList() {
  MessageListWindow* window = FindMessageList();
  MessageListView* view = window ? window->list() : nullptr;
  if (view == nullptr) return;
  logscan::LogState& log = logscan::logState();
  if (!log.LogScanned) logscan::ScanTeXLog();
  // Names are shortened relative to the directory of the log.
  const std::string base = platform::SplitPath(logscan::LogName(logscan::TeXLogTemplate())).directory;
  view->setEntries(MessageListEntries(log, MessageLines(log), base));
  FollowCurrentMessage();
}

void ShowMessageList() {
  MessageListWindow* window = FindMessageList();
  if (window == nullptr && ServiceDesktop() != nullptr)
    window = static_cast<MessageListWindow*>(InsertDesktopWindow(new MessageListWindow(NextFreeWindowNumber())));
  if (window == nullptr) return;
  // Filled before it is selected, for a new window and an old one alike; the constructor leaves
  // the view empty.
  RefreshMessageList();
  window->select();
}

void FollowCurrentMessage() {
  MessageListWindow* window = FindMessageList();
  MessageListView* view = window ? window->list() : nullptr;
  const int current = logscan::logState().CurrentMessage;
  // The list may hold fewer rows than the latest scan has messages, hence the check against range;
  // a negative number selects nothing.
  if (view != nullptr && current >= 0 && current < view->range) view->focusItemNum(current);
}

}  // namespace editor
