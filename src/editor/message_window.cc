#include "editor/message_window.h"

#include "config/text_numbers.h"
#include "editor/editor_commands.h"
#include "editor/window_services.h"
#include "ui/application.h"
#include "ui/desktop.h"

namespace editor {

namespace {

using config::kTextAnyKey;
using config::kTextWaitTitle;
// Message titles are the texts of the message-box titles from this one on.
using config::kTextFirstBoxTitle;

const ui::Rect kMessageBounds(20, 7, 60, 16);
constexpr ui::Point kTextOrigin{3, 2};
constexpr int kTextMargin = 2;  // from the right and bottom edges

// The cursor and editing keys (Home ... Del): they close a message without
// doing anything else.
constexpr std::uint8_t kFirstEditingScan = 71;
constexpr std::uint8_t kLastEditingScan = 83;

// Character 3 centres a line of a static text.
constexpr char kCentreLine = '\x03';

// A static text drawn in the dialog's colour of a selected button, which
// stands out from the text above it.
class CaptionText : public ui::StaticText {
 public:
  CaptionText(const ui::Rect& bounds, const std::string& caption) : StaticText(bounds, kCentreLine + caption) {}
  const ui::Palette& getPalette() const override {
    static const ui::Palette kCaptionPalette{12};
    return kCaptionPalette;
  }
};

bool ClosesMessage(const ui::Event& event) {
  switch (event.what) {
    case ui::evMouseDown:
    case ui::evKeyDown:
      return true;
    case ui::evCommand: {
      const std::uint16_t command = event.message.command;
      return command != ui::cmValid && command != ui::cmCancel && command != cmEditorFocused;
    }
    default:
      return false;
  }
}

bool DoesOwnWorkToo(const ui::Event& event) {
  if (event.what == ui::evMouseDown || event.what == ui::evCommand) return true;
  if (event.what != ui::evKeyDown) return false;
  const bool character = event.key.charCode() != 0 || event.key.ch != 0;
  const std::uint8_t scan = event.key.scanCode();
  return !character && (scan < kFirstEditingScan || scan > kLastEditingScan);
}

}  // namespace

MessageWindow::MessageWindow(std::string aTitle, std::string text, std::string caption)
    : Dialog(kMessageBounds, std::move(aTitle)) {
  const int w = size.x;
  const int h = size.y;
  insert(new ui::StaticText(ui::Rect(kTextOrigin.x, kTextOrigin.y, w - kTextMargin, h - kTextMargin), std::move(text)));
  insert(new CaptionText(ui::Rect(1, h - 2, w - 1, h - 1), caption));
}

MessageWindow::~MessageWindow() {
  if (replay_)
    if (ui::Application* app = ui::Application::instance()) app->putEvent(*replay_);
}

void MessageWindow::handleEvent(ui::Event& event) {
  if (closesOnInput && (state & ui::sfModal) && ClosesMessage(event)) {
    if (DoesOwnWorkToo(event)) replay_ = event;
    event = ui::Event::command(ui::cmClose, 0, this);
  }
  Dialog::handleEvent(event);
}

std::uint16_t ShowMessage(int titleIndex, int textNumber, const std::vector<config::MessageArg>& parameters) {
  auto* window = new MessageWindow(config::GetText(kTextFirstBoxTitle + titleIndex),
                                   config::FormatText(textNumber, parameters), config::GetText(kTextAnyKey));
  window->closesOnInput = true;
  return ExecDialog(window);
}

MessageWindow* ShowWaitWindow(const std::string& text, const std::string& caption) {
  ui::Desktop* desktop = ServiceDesktop();
  if (desktop == nullptr) return nullptr;
  auto* window = new MessageWindow(config::GetText(kTextWaitTitle), text, caption);
  window->flags &= static_cast<std::uint8_t>(~ui::wfClose);
  desktop->insert(window);
  // The program is busy from here on: the window must be on the screen now.
  ui::Application::instance()->redraw();
  return window;
}

void CloseWaitWindow(MessageWindow* window) {
  if (window == nullptr) return;
  window->flags |= ui::wfClose;
  ui::message(window, ui::evCommand, ui::cmClose, window);
}

}  // namespace editor
