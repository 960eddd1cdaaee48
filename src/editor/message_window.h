#pragma once
// Message windows: a short text with a caption on its bottom line, shown
// either until the user does anything (ShowMessage) or while the program
// works on something the user waits for (ShowWaitWindow).

#include <optional>
#include <string>
#include <vector>

#include "config/message_texts.h"
#include "ui/dialog.h"

namespace editor {

class MessageWindow : public ui::Dialog {
 public:
  // A window at its place on the desktop, titled title, with text and the
  // caption centred on the bottom line inside the frame.
  MessageWindow(std::string title, std::string text, std::string caption);
  // Puts the remembered event back into the event queue.
  ~MessageWindow() override;

  // While it runs modally with this set, any click, key or command other
  // than 0, cancel and cmEditorFocused closes it. A click, a command, or a
  // key that is neither a character nor a cursor or editing key is also
  // remembered, so that it still does its own work once the window is gone.
  bool closesOnInput = false;

  void handleEvent(ui::Event& event) override;

 private:
  std::optional<ui::Event> replay_;
};

// Shows message text textNumber formatted with parameters, titled text
// titleIndex + 10, until the user clicks, types or gives a command, and
// returns the command that ended it.
std::uint16_t ShowMessage(int titleIndex, int textNumber, const std::vector<config::MessageArg>& parameters);

// Shows text and caption in a window without a close icon and returns at
// once; the window stays until CloseWaitWindow. nullptr without a desktop.
MessageWindow* ShowWaitWindow(const std::string& text, const std::string& caption);
void CloseWaitWindow(MessageWindow* window);

}  // namespace editor
