#pragma once
// The message list: a window listing every message of the last TeX run in
// the order of the log, across all files, each as its kind (E for an
// error, W for the others), file, line and first line of text. Enter or a
// double click shows the message as a step to it does; the steps move the
// list's selection along.

#include <cstdint>
#include <string>
#include <vector>

#include "editor/desktop_window.h"
#include "logscan/log_messages.h"
#include "ui/list_viewer.h"

namespace editor {

// Part of the desktop file's format: never change or reuse a number.
enum MessageListStreamType : std::uint16_t {
  kStreamMessageListView = 5005,
  kStreamMessageListWindow = 5006,
};

// The entries of the list for what a scan found: text is the log's lines
// (index = LogLine), names are shown relative to baseDirectory when below
// it.
std::vector<std::string> MessageListEntries(const logscan::LogState& log, const std::vector<std::string>& logLines,
                                            const std::string& baseDirectory);

class MessageListView : public ui::ListViewer {
 public:
  MessageListView();  // for object streams
  MessageListView(const ui::Rect& bounds, ui::ScrollBar* hScrollBar, ui::ScrollBar* vScrollBar);
  std::string getText(int item, int maxLen) override;
  // Enter, a double click: the message is shown in its file and the log.
  void selectItem(int item) override;
  void handleEvent(ui::Event& event) override;
  // An empty list says that the run reported nothing.
  void draw(ui::DrawContext& dc) override;
  void setEntries(std::vector<std::string> entries);
  const std::vector<std::string>& entries() const { return entries_; }
  std::uint16_t streamTypeId() const override { return kStreamMessageListView; }

 private:
  std::vector<std::string> entries_;
};

class MessageListWindow : public DesktopWindow {
 public:
  MessageListWindow();  // for object streams
  explicit MessageListWindow(int number);
  WindowKind kind() const override { return WindowKind::kMessageList; }
  MessageListView* list() const;
  std::uint16_t streamTypeId() const override { return kStreamMessageListWindow; }
};

void RegisterMessageListStreamTypes(ui::StreamRegistry& registry);

// The message list on the desktop, or nullptr.
MessageListWindow* FindMessageList();

// Opens the message list (or brings it to the front), with the messages of
// the last run; the log is scanned when it has not been.
void ShowMessageList();

// Fills the message list, when there is one, with the messages of the last
// run, scanning the log first when it has not been scanned.
void RefreshMessageList();

// Moves the list's selection to the current message.
void FollowCurrentMessage();

}  // namespace editor
